#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

struct Result {
    int status;          // exit status of the game
    std::string output;  // standard output, and standard error unless thrown away
};

// Runs the built game through the shell, as `make run` and ctest do.
Result Commando(const std::string& arguments, const std::string& input = "", const char* errors = "2>&1") {
    std::string command = "'" COMMANDO_BINARY "' " + arguments + " " + errors;
    if (!input.empty()) command = "printf '" + input + "' | " + command;
    Result result{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        result.output.append(buffer, n);
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string Script(const char* name) {
    return std::string(COMMANDO_TEST_DIR "/app/scripts/") + name;
}

std::string LastLine(const std::string& output) {
    std::string text = output.substr(0, output.find_last_not_of('\n') + 1);
    return text.substr(text.find_last_of('\n') + 1);
}

class DriverBinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("commando-binary-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // The project's configuration, so that nothing of this machine's own changes the run.
    std::string Data() const {
        return "--config '" COMMANDO_ASSETS_DIR "/commando.toml' --data '" + (folder / "data").string() + "'";
    }

    fs::path folder;
};

TEST_F(DriverBinaryTest, APassingScriptEndsWithItsCountAndExitsZero) {
    Result result = Commando("--headless " + Data() + " --script " + Script("passing.play"));
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(LastLine(result.output), "3 passed, 0 failed");
    EXPECT_NE(result.output.find("[t=0.017] pref set coins int 250\n"), std::string::npos) << result.output;
}

TEST_F(DriverBinaryTest, AFailingScriptGoesOnAndExitsOne) {
    Result result = Commando("--headless " + Data() + " --script " + Script("failing.play"));
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find("FAIL line 3: expected timescale 0.5, got timescale 1\n"),
              std::string::npos);
    EXPECT_NE(result.output.find("FAIL line 5: no object at Canvas/Nowhere\n"), std::string::npos);
    EXPECT_EQ(LastLine(result.output), "1 passed, 3 failed");
}

TEST_F(DriverBinaryTest, AScriptFromStandardInputPlaysLikeAFile) {
    Result result = Commando("--headless " + Data() + " --script -", "fresh\\nexpect timescale 1\\n");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(LastLine(result.output), "1 passed, 0 failed");
}

TEST_F(DriverBinaryTest, AnUnknownCommandStopsTheScriptBeforeItRuns) {
    Result result = Commando("--headless " + Data() + " --script " + Script("unknown-command.play"));
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.output.find("unknown-command.play:4: unknown command 'jump'"), std::string::npos)
        << result.output;
    EXPECT_EQ(result.output.find("[no run]"), std::string::npos) << result.output;
    EXPECT_FALSE(fs::exists(folder / "data"));
}

TEST_F(DriverBinaryTest, ABadConfigurationStopsStartUpNamingFileAndLine) {
    fs::path config = folder / "broken.toml";
    std::ofstream(config) << "data = \"saves\"\n[headless]\nfps = \"fast\"\n";
    Result result =
        Commando("--headless --config '" + config.string() + "' --script " + Script("passing.play"));
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.output.find(config.string() + ":3: headless.fps: expected a whole number"),
              std::string::npos)
        << result.output;
}

TEST_F(DriverBinaryTest, BadStartsExitTwoWithAReason) {
    const std::pair<std::string, const char*> starts[] = {
        {"--headless", "commando: --headless needs --script FILE\nusage: commando [--headless]"},
        {"--headless --seed many --script " + Script("passing.play"),
         "commando: --seed: 'many' is not a number 0..4294967295\nusage: commando [--headless]"},
        {"--headless --seed 4294967296 --script " + Script("passing.play"),
         "commando: --seed: '4294967296' is not a number 0..4294967295\n"},
        {"--headless --seed -1 --script " + Script("passing.play"),
         "commando: --seed: '-1' is not a number 0..4294967295\n"},
        {"--headless --bogus --script " + Script("passing.play"),
         "commando: unknown option '--bogus'\nusage: commando [--headless]"},
        {"--headless --script " + Script("passing.play") + " --script " + Script("failing.play"),
         "commando: option '--script' given twice\n"},
        {"--headless --script", "commando: option '--script' needs a value\n"},
        {"--headless --script " + Script("absent.play"), "absent.play: cannot read the script"},
        {"--headless --datadir " + std::string(COMMANDO_TEST_DIR) + " --script " + Script("passing.play"),
         "commando: --datadir " COMMANDO_TEST_DIR ": not the game's assets"},
    };
    for (const auto& [arguments, reason] : starts) {
        Result result = Commando(Data() + " " + arguments);
        EXPECT_EQ(result.status, 2) << arguments;
        EXPECT_NE(result.output.find(reason), std::string::npos) << arguments << " gave: " << result.output;
        EXPECT_EQ(result.output.find("[no run]"), std::string::npos) << arguments;
    }
}

TEST_F(DriverBinaryTest, HelpAndVersionGoToStandardOutputAndExitZero) {
    const std::pair<std::string, std::string> asks[] = {
        {"--help", "usage: commando [--headless]"},
        {"-h", "usage: commando [--headless]"},
        {"--headless --help", "usage: commando [--headless]"},
        {"--version", "commando " COMMANDO_VERSION "\n"},
    };
    for (const auto& [arguments, start] : asks) {
        // Standard error is thrown away: what is asked for must come on standard output.
        Result result = Commando(arguments, "", "2>/dev/null");
        EXPECT_EQ(result.status, 0) << arguments;
        EXPECT_TRUE(result.output.starts_with(start)) << arguments << " gave: " << result.output;
    }
}

}  // namespace
