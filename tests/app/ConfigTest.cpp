/*
 * Checks how configuration text becomes a Config: given values replace the defaults, left-out
 * values keep them, and bad input ends in a ConfigError whose text starts with the file and line.
 * Tests write a small TOML text into a temporary folder, load it and compare the fields with
 * literals or with a fresh Config{}, so the latter follow a changed default by themselves. Others
 * read the shipped commando.toml, parse a text held in memory, or set the remote address through a
 * Game's knobs. No state passes between tests, since gtest builds a new fixture for each one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "TempFolder.h"
#include "app/Config.h"
#include "app/Game.h"
#include "platform/engine/Application.h"

namespace {

namespace fs = std::filesystem;

class ConfigTest : public ::testing::Test {
protected:
    // The file name is fixed, so a second call within one test replaces the earlier text. The
    // returned path is the one error messages are expected to name.
    fs::path Write(const std::string& text) {
        fs::path file = folder / "commando.toml";
        // The stream is a temporary that is flushed and closed at the end of this statement, so
        // the whole text is on disk before a caller loads the file.
        std::ofstream(file) << text;
        return file;
    }

    const testsupport::TempFolder folder{"config"};
};

TEST_F(ConfigTest, FileValuesReplaceTheDefaults) {
    Config config =
        LoadConfig(Write("data = \"saves\"\n"
                         "[headless]\nfps = 30\nseed = 4000000000\n"
                         "[services.ads]\nfill = 0.5\nlatency = 2\nname = \"test\"\nfail = true\n"));
    EXPECT_EQ(config.dataDir, "saves");
    EXPECT_EQ(config.fps, 30);
    // This seed is above 2147483647, the largest signed 32-bit number, yet within 4294967295, so
    // it fails if the value is read or kept as signed 32-bit.
    EXPECT_EQ(config.seed, 4000000000u);
    // This must stop the test on a mismatch: the loop below runs to the size of config.knobs and
    // would index past the four expected pairs if there were more.
    ASSERT_EQ(config.knobs.size(), 4u);
    // Knob values are kept as text whatever their TOML type: the number 0.5 becomes "0.5", true
    // becomes "true", and a quoted text loses its quotes. The order is that of the file.
    const std::pair<const char*, const char*> knobs[] = {
        {"fill", "0.5"}, {"latency", "2"}, {"name", "test"}, {"fail", "true"}};
    for (size_t i = 0; i < config.knobs.size(); ++i) {
        EXPECT_EQ(config.knobs[i].service, "ads");
        EXPECT_EQ(config.knobs[i].knob, knobs[i].first);
        EXPECT_EQ(config.knobs[i].value, knobs[i].second);
    }
    EXPECT_EQ(config.knobs[0].origin, (folder / "commando.toml").string() + ":6");
}

TEST_F(ConfigTest, RemoteValuesReplaceTheDefaults) {
    Config config =
        LoadConfig(Write("[remote]\nbase = \"https://config.example/commando/\"\n"
                         "package = \"com.example.other_game\"\ncategory = \"Other\"\n"
                         "connect_seconds = 2\ntransfer_seconds = 7.5\ntext_bytes = 4096\n"
                         "image_bytes = 65536\nimage_pixels = 1000000\nredirects = 0\n"));
    EXPECT_EQ(config.remote.baseUrl, "https://config.example/commando/");
    EXPECT_EQ(config.remote.packageIdentifier, "com.example.other_game");
    EXPECT_EQ(config.remote.gameCategory, AdManager::GameCategory::Other);
    EXPECT_EQ(config.remote.limits.connectSeconds, 2);
    EXPECT_EQ(config.remote.limits.transferSeconds, 7.5);
    EXPECT_EQ(config.remote.limits.textBytes, 4096u);
    EXPECT_EQ(config.remote.limits.imageBytes, 65536u);
    EXPECT_EQ(config.remote.limits.imagePixels, 1000000);
    // Zero is a valid setting here, the lowest of 0..20, and must not be taken as left out.
    EXPECT_EQ(config.remote.limits.redirects, 0);
}

// The default reads the copy under assets/remote/, as an address curl and the category lookup accept.
TEST_F(ConfigTest, TheDefaultRemoteBaseIsTheShippedCopy) {
    const std::string base = Config{}.remote.baseUrl;
    // An empty answer means that the address is accepted; otherwise the text tells the problem.
    EXPECT_EQ(RemoteBaseProblem(base), "");
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix check.
    EXPECT_EQ(base.rfind("file://", 0), 0u);
    EXPECT_TRUE(base.ends_with("/assets/remote/")) << base;
    EXPECT_TRUE(fs::is_regular_file(fs::path(COMMANDO_ASSETS_DIR) / "remote" / "allcomman.xml"));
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
        {"screen = true\n", ":1: screen: unknown key"},
        {"window = true\n", ":1: window: expected a table, got true"},
        {"[window]\nframe_cap = 5000\n", ":2: window.frame_cap: expected a whole number 0..1000"},
        {"[window]\nvsync = \"on\"\n", ":2: window.vsync: expected true or false, got text \"on\""},
        {"[window]\ntitle = \"x\"\n", ":2: window.title: unknown key"},
        {"[window]\ntexture_size = 100\n",
         ":2: window.texture_size: expected 32, 64, 128 or 256, got whole number 100"},
        {"[window]\ntexture_size = 512\n", ":2: window.texture_size: expected a whole number 32..256"},
        {"headless = 60\n", ":1: headless: expected a table, got whole number 60"},
        {"[services]\nads = 1\n", ":2: services.ads: expected a table"},
        {"[services.ads]\nfill = [1, 2]\n",
         ":2: services.ads.fill: expected a text, a number or true/false, got list"},
        {"[remote]\nbase = \"ftp://files.example/\"\n",
         ":2: remote.base: expected an http:, https: or file: address"},
        {"[remote]\nbase = \"https://files.example/commando\"\n",
         ":2: remote.base: expected an address ending in '/'"},
        {"[remote]\nbase = \"https://\"\n",
         ":2: remote.base: expected an http:, https: or file: address (bad address: No host part"},
        {"[remote]\nbase = \"http:///\"\n",
         ":2: remote.base: expected an http:, https: or file: address (bad address: No host part"},
        {"[remote]\nbase = \"https://a b/\"\n",
         ":2: remote.base: expected an http:, https: or file: address (bad address: Bad hostname"},
        {"[remote]\nbase = \"file://elsewhere/commando/\"\n",
         ":2: remote.base: expected an http:, https: or file: address (bad address: Bad file:// URL"},
        {"[remote]\nbase = 7\n", ":2: remote.base: expected an address in quotes, got whole number 7"},
        {"[remote]\npackage = \"com..game\"\n", ":2: remote.package: expected a package identifier"},
        {"[remote]\npackage = \"com.1game\"\n", ":2: remote.package: expected a package identifier"},
        {"[remote]\ncategory = \"Shooter\"\n",
         ":2: remote.category: expected Driving, Simulation, Action, Racing, Casual, Tapping, Match3 or "
         "Other"},
        {"[remote]\nconnect_seconds = 0\n",
         ":2: remote.connect_seconds: expected a number of seconds above 0"},
        {"[remote]\ntransfer_seconds = \"long\"\n",
         ":2: remote.transfer_seconds: expected a number of seconds"},
        {"[remote]\ntext_bytes = 0\n", ":2: remote.text_bytes: expected a whole number 1..1073741824"},
        {"[remote]\nredirects = 21\n", ":2: remote.redirects: expected a whole number 0..20"},
        {"[remote]\nurl = \"https://a.example/\"\n", ":2: remote.url: unknown key"},
    };
    for (const auto& [text, message] : files) {
        fs::path file = Write(text);
        try {
            LoadConfig(file);
            // Reached only when the load succeeded. It records the failure without leaving the
            // loop, so the remaining texts are still tried.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const ConfigError& e) {
            std::string what = e.what();
            // The path must open the message, while the expected piece below may stand anywhere in
            // it.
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
    EXPECT_EQ(config.remote.baseUrl, Config{}.remote.baseUrl);
    EXPECT_EQ(config.remote.packageIdentifier, Config{}.remote.packageIdentifier);
    // The identifier is held in step in three places: the shipped file, the Config default and the
    // scripted application.
    EXPECT_EQ(config.remote.packageIdentifier, engine::ScriptedApplication().identifier());
    EXPECT_EQ(config.remote.gameCategory, AdManager::GameCategory::Action);
    // The second name is a default-constructed Limits, so the shipped numbers are compared with
    // the type's own defaults instead of copies written here.
    const http::Limits shipped = config.remote.limits, defaults;
    EXPECT_EQ(shipped.connectSeconds, defaults.connectSeconds);
    EXPECT_EQ(shipped.transferSeconds, defaults.transferSeconds);
    EXPECT_EQ(shipped.textBytes, defaults.textBytes);
    EXPECT_EQ(shipped.imageBytes, defaults.imageBytes);
    EXPECT_EQ(shipped.imagePixels, defaults.imagePixels);
    EXPECT_EQ(shipped.redirects, defaults.redirects);
    EXPECT_TRUE(config.knobs.empty());
}

// Scripts point a run at another server the way the file does, with the same checks.
TEST_F(ConfigTest, TheHttpBaseKnobTakesAFolderAddress) {
    Game game(std::make_unique<prefs::MemoryStore>(), std::make_unique<engine::ScriptedApplication>());
    // Set answers with an empty text on success and with a problem otherwise.
    EXPECT_EQ(game.knobs().Set("http", "base", "http://127.0.0.1:8080/remote/"), "");
    EXPECT_EQ(game.remote().baseUrl, "http://127.0.0.1:8080/remote/");
    // Refused for lacking the final '/', the rule remote.base follows in the file.
    EXPECT_NE(game.knobs().Set("http", "base", "http://127.0.0.1:8080/remote"), "");
    EXPECT_NE(game.knobs().Set("http", "limit", "1"), "");
    // Neither refused call changed anything: the address from the first one is still in force.
    EXPECT_EQ(game.remote().baseUrl, "http://127.0.0.1:8080/remote/");
}

TEST_F(ConfigTest, AMissingFileIsAnError) {
    // A path that was named but does not exist must throw instead of quietly giving the defaults.
    EXPECT_THROW(LoadConfig(folder / "absent.toml"), ConfigError);
}

// A text in memory is read as its file would be, its messages naming the file it stands for.
TEST_F(ConfigTest, ATextInMemoryReadsAsItsFile) {
    EXPECT_EQ(LoadConfig(Write("")).fps, Config{}.fps);
    // The second argument only labels messages; this test creates no file of that name.
    EXPECT_EQ(ParseConfig("[headless]\nfps = 30\n", "given.toml").fps, 30);
    try {
        ParseConfig("[headless]\nfps = 0\n", "given.toml");
        ADD_FAILURE() << "accepted fps = 0";
    } catch (const ConfigError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("given.toml:2: headless.fps: ", 0), 0u) << e.what();
    }
}

}  // namespace
