#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Config.h"

namespace {

namespace fs = std::filesystem;

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("commando-config-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path Write(const std::string& text) {
        fs::path file = folder / "commando.toml";
        std::ofstream(file) << text;
        return file;
    }

    fs::path folder;
};

TEST_F(ConfigTest, FileValuesReplaceTheDefaults) {
    Config config =
        LoadConfig(Write("data = \"saves\"\n"
                         "[headless]\nfps = 30\nseed = 4000000000\n"
                         "[services.ads]\nfill = 0.5\nlatency = 2\nname = \"test\"\nfail = true\n"));
    EXPECT_EQ(config.dataDir, "saves");
    EXPECT_EQ(config.fps, 30);
    EXPECT_EQ(config.seed, 4000000000u);
    ASSERT_EQ(config.knobs.size(), 4u);
    const std::pair<const char*, const char*> knobs[] = {
        {"fill", "0.5"}, {"latency", "2"}, {"name", "test"}, {"fail", "true"}};
    for (size_t i = 0; i < config.knobs.size(); ++i) {
        EXPECT_EQ(config.knobs[i].service, "ads");
        EXPECT_EQ(config.knobs[i].knob, knobs[i].first);
        EXPECT_EQ(config.knobs[i].value, knobs[i].second);
    }
    EXPECT_EQ(config.knobs[0].origin, (folder / "commando.toml").string() + ":6");
}

TEST_F(ConfigTest, AnEmptyFileKeepsTheDefaults) {
    Config config = LoadConfig(Write("# nothing set\n"));
    EXPECT_EQ(config.dataDir, Config{}.dataDir);
    EXPECT_EQ(config.fps, Config{}.fps);
    EXPECT_TRUE(config.knobs.empty());
}

TEST_F(ConfigTest, BadFilesNameTheLineTheKeyAndTheProblem) {
    const std::pair<const char*, const char*> files[] = {
        {"data = \"x\"\n[headless\nfps = 1\n", ":2: "},
        {"\n\ndata = 7\n", ":3: data: expected a folder name, got whole number 7"},
        {"[headless]\nfps = \"fast\"\n",
         ":2: headless.fps: expected a whole number 1..1000, got text \"fast\""},
        {"[headless]\nfps = 0\n", ":2: headless.fps: expected a whole number 1..1000, got whole number 0"},
        {"[headless]\nseed = -1\n", ":2: headless.seed: expected a whole number 0..4294967295"},
        {"[headless]\nfsp = 60\n", ":2: headless.fsp: unknown key"},
        {"window = true\n", ":1: window: unknown key"},
        {"headless = 60\n", ":1: headless: expected a table, got whole number 60"},
        {"[services]\nads = 1\n", ":2: services.ads: expected a table"},
        {"[services.ads]\nfill = [1, 2]\n",
         ":2: services.ads.fill: expected a text, a number or true/false, got list"},
    };
    for (const auto& [text, message] : files) {
        fs::path file = Write(text);
        try {
            LoadConfig(file);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const ConfigError& e) {
            std::string what = e.what();
            EXPECT_EQ(what.rfind(file.string() + ":", 0), 0u) << what;
            EXPECT_NE(what.find(message), std::string::npos) << text << " gave: " << what;
        }
    }
}

TEST_F(ConfigTest, TheShippedFileHoldsTheDefaults) {
    Config config = LoadConfig(COMMANDO_ASSETS_DIR "/commando.toml");
    EXPECT_EQ(config.dataDir, Config{}.dataDir);
    EXPECT_EQ(config.fps, Config{}.fps);
    EXPECT_EQ(config.seed, Config{}.seed);
    EXPECT_TRUE(config.knobs.empty());
}

TEST_F(ConfigTest, AMissingFileIsAnError) {
    EXPECT_THROW(LoadConfig(folder / "absent.toml"), ConfigError);
}

}  // namespace
