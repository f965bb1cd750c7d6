#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ScopedEnv.h"
#include "ShellRun.h"
#include "TempFolder.h"
#include "scenes/ContentCorruptions.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    int status;          // exit status of the game
    std::string output;  // standard output, and standard error unless thrown away
};

// Runs the built game through the shell, as `make run` and ctest do.
Result Commando(const std::string& arguments, const std::string& input = "", const char* errors = "2>&1") {
    // The arguments are pasted into the command as they are, so a caller has to quote any path
    // that could hold spaces or shell characters.
    std::string command = "'" COMMANDO_BINARY "' " + arguments + " " + errors;
    // The input is printf's format string inside single quotes: escapes such as \n are expanded,
    // and the text must hold neither a single quote nor a bare percent sign.
    if (!input.empty()) command = "printf '" + input + "' | " + command;
    const testsupport::ShellRun run = testsupport::RunShell(command);
    return {run.exitCode(), run.output};
}

std::string Script(const char* name) {
    return std::string(COMMANDO_TEST_DIR "/app/scripts/") + name;
}

std::string LastLine(const std::string& output) {
    // Trailing newlines are cut first, so "a\nb\n" gives "b" and not an empty line. With no
    // newline left, find_last_of gives npos, and npos + 1 wraps to 0, which returns the whole
    // text; output made only of newlines gives an empty string the same way.
    std::string text = output.substr(0, output.find_last_not_of('\n') + 1);
    return text.substr(text.find_last_of('\n') + 1);
}

class DriverBinaryTest : public ::testing::Test {
protected:
    // The project's configuration, so that nothing of this machine's own changes the run.
    std::string Data() const {
        // Only names the data folder and does not create it, which lets a test check that a
        // refused start left nothing behind.
        return "--config '" COMMANDO_ASSETS_DIR "/commando.toml' --data '" + (folder / "data").string() + "'";
    }

    const testsupport::TempFolder folder{"binary"};
};

TEST_F(DriverBinaryTest, APassingScriptEndsWithItsCountAndExitsZero) {
    Result result = Commando("--headless " + Data() + " --script " + Script("passing.play"));
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(LastLine(result.output), "3 passed, 0 failed");
    // The time is that of the first frame, 1/60 s, printed with three decimals.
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
    // The doubled backslashes leave \n in the shell command, where printf turns each into a line
    // end.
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
    // Data() already carries a --config option, so this run spells out its own options instead.
    Result result =
        Commando("--headless --config '" + config.string() + "' --script " + Script("passing.play"));
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.output.find(config.string() + ":3: headless.fps: expected a whole number"),
              std::string::npos)
        << result.output;
}

TEST_F(DriverBinaryTest, BadStartsExitTwoWithAReason) {
    // Each pair is the arguments added after Data() and a piece of the expected message.
    // 4294967296 is one above the largest 32-bit seed. /dev/zero never ends and holds no newline,
    // so without the limit on line length reading it would not finish.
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
        {"--headless --script '" + folder.path().string() + "'", ": is a folder, not a script"},
        {"--headless --script /dev/zero", "/dev/zero:1: line longer than 1 MiB"},
        {"--headless --datadir " + std::string(COMMANDO_TEST_DIR) + " --script " + Script("passing.play"),
         "commando: --datadir " COMMANDO_TEST_DIR ": not the game's assets"},
        {"--record game.play --headless --script " + Script("passing.play"),
         "commando: --record plays in the window"},
    };
    for (const auto& [arguments, reason] : starts) {
        Result result = Commando(Data() + " " + arguments);
        EXPECT_EQ(result.status, 2) << arguments;
        EXPECT_NE(result.output.find(reason), std::string::npos) << arguments << " gave: " << result.output;
        EXPECT_EQ(result.output.find("[no run]"), std::string::npos) << arguments;
    }
}

// A recording keeps its copy of the saved data in FILE.data, emptied and filled before the game
// plays. However the paths are spelled, a copy that is the data folder, lies inside it or holds it
// is refused before the window opens, and the saved data stays as it was; a folder whose name only
// begins like the copy's is no such folder, and the start goes on to the window (which no driver
// opens here).
TEST_F(DriverBinaryTest, ARecordingWhoseCopyMeetsTheDataFolderIsRefused) {
    struct Case {
        const char* data;    // the data folder, in the test's folder
        const char* record;  // --record, in the test's folder
        const char* reason;  // after "its copy of the saved data, FILE.data, "; none when it may go on
    };
    const Case cases[] = {
        {"game.data", "game", "is the data folder"},
        {"game.data/", "./game", "is the data folder"},
        {"game.data", "absent/../game", "is the data folder"},
        {"saves", "alias", "is the data folder"},  // alias.data is a link to saves
        {"saves", "saves/game", "is inside the data folder"},
        {"saves", "link/game", "is inside the data folder"},  // link is a link to saves
        {"game.data/saves", "game", "holds the data folder"},
        {"game.data2", "game", nullptr},
    };
    const testsupport::ScopedEnv noDisplay("SDL_VIDEODRIVER", "none-such");
    for (const Case& c : cases) {
        const testsupport::TempFolder root("record");
        const fs::path data = root / c.data;
        fs::create_directories(data);
        std::ofstream(data / ".commando-data") << "saved data\n";
        std::ofstream(data / "prefs.sqlite3") << "the player's progress";
        fs::create_directory_symlink(root / "saves", root / "alias.data");
        fs::create_directory_symlink(root / "saves", root / "link");

        const std::string copy = (root / c.record).string() + ".data";
        Result result = Commando("--config '" COMMANDO_ASSETS_DIR "/commando.toml' --data '" + data.string() +
                                 "' --record '" + (root / c.record).string() + "'");
        if (c.reason) {
            EXPECT_EQ(result.status, 2) << c.record << " gave: " << result.output;
            EXPECT_NE(result.output.find("commando: --record " + (root / c.record).string() +
                                         ": its copy of the saved data, " + copy + ", " + c.reason + " " +
                                         data.string()),
                      std::string::npos)
                << c.record << " gave: " << result.output;
        } else {
            EXPECT_EQ(result.status, 3) << c.record << " gave: " << result.output;
            EXPECT_EQ(result.output.find("--record"), std::string::npos) << result.output;
        }
        std::ifstream kept(data / "prefs.sqlite3");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the player's progress") << c.record;
    }
}

TEST_F(DriverBinaryTest, HelpAndVersionGoToStandardOutputAndExitZero) {
    // Data() is left out here: these requests are answered without a script, a configuration or a
    // data folder being named.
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

// A game holds its data folder from start to end, across `fresh` and
// `reinstall`; a second game on it is turned away, and the folder is free
// again once the first has died.
TEST_F(DriverBinaryTest, ASecondGameOnAFolderInUseExitsTwo) {
    const fs::path script = folder / "long.play";
    // The huge advance keeps the first game busy, and so holding its folder, while the second one
    // is tried. The lines before it take the folder through two fresh runs and a reinstall first.
    std::ofstream(script) << "fresh\nfresh\nreinstall\nadvance 1000000\n";
    const std::string data = (folder / "data").string();
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe. It has no use for the read
    // end, which is closed in it.
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    const std::string scriptPath = script.string();
    // argv holds bare pointers into data and scriptPath, so both strings must live until
    // posix_spawn returns. The null entry ends the list.
    const char* argv[] = {COMMANDO_BINARY, "--headless",       "--data", data.c_str(),
                          "--script",      scriptPath.c_str(), nullptr};
    pid_t first = -1;
    // Spawned directly and not through a shell, so that first is the process id of the game itself
    // and the kill below reaches it.
    ASSERT_EQ(
        posix_spawn(&first, COMMANDO_BINARY, &actions, nullptr, const_cast<char* const*>(argv), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go: while it is open, read would wait forever
    // instead of reporting the end of output if the child died early.
    close(output[1]);
    // Its echo of the last line comes once fresh and reinstall are behind it.
    std::string echoed;
    char buffer[256];
    // The text is looked for before each read, so the loop does not block once the line has come.
    // Searching everything gathered so far also finds a line split between two reads. End of
    // output or a read error ends the loop too.
    for (ssize_t n; echoed.find("advance 1000000") == std::string::npos &&
                    (n = read(output[0], buffer, sizeof buffer)) > 0;)
        echoed.append(buffer, static_cast<size_t>(n));
    EXPECT_NE(echoed.find("reinstall"), std::string::npos) << echoed;

    Result second = Commando("--headless " + Data() + " --script " + Script("passing.play"));
    EXPECT_EQ(second.status, 2) << second.output;
    EXPECT_NE(second.output.find("commando: data folder " + data + " is in use by another game"),
              std::string::npos)
        << second.output;
    EXPECT_EQ(second.output.find("[no run]"), std::string::npos) << second.output;

    // SIGKILL cannot be caught, so the first game gets no chance to tidy up. The folder must come
    // free by the death of the process alone.
    kill(first, SIGKILL);
    int status = 0;
    // Waits until the process is really gone; otherwise the third game could start while the
    // folder is still held.
    waitpid(first, &status, 0);
    // Kept open until now, because a child writing to a pipe without a reader would be ended by
    // SIGPIPE.
    close(output[0]);
    Result third = Commando("--headless " + Data() + " --script " + Script("passing.play"));
    EXPECT_EQ(third.status, 0) << third.output;
}

// The models are the window's alone: a broken one stops the window's start
// before it opens, naming the file, and a headless run never reads them.
TEST_F(DriverBinaryTest, ABrokenModelStopsTheWindowsStartAndNotAHeadlessRun) {
    struct Case {
        std::string file;      // under models/
        std::string from, to;  // the file's text `from` becomes `to`; no `from`: `to` is the whole
                               // file, or nothing removes it
        std::string problem;
    };
    const Case cases[] = {
        {"trooper.glb", "", "not a model", "trooper.glb: not a glTF 2.0 file the game can read"},
        {"magnum.glb", "", "", "magnum.glb: cannot be read"},
        {"textures/fabric.png", "", "",
         "brute.glb: texture 'textures/fabric.png' is missing or cannot be decoded"},
        // the head's bone renamed, in the same number of bytes
        {"stalker.glb", "\"name\":\"head\"", "\"name\":\"hexd\"", "stalker.glb: the skin has no bone 'head'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path assets = folder / "assets";
        fs::remove_all(assets);
        fs::copy(COMMANDO_ASSETS_DIR, assets, fs::copy_options::recursive);
        const fs::path file = assets / "models" / c.file;
        if (!c.from.empty()) {
            std::ifstream in(file, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const size_t at = bytes.find(c.from);
            ASSERT_NE(at, std::string::npos) << c.from;
            bytes.replace(at, c.from.size(), c.to);
            std::ofstream(file, std::ios::binary) << bytes;
        } else if (c.to.empty()) {
            fs::remove(file);
        } else {
            std::ofstream(file) << c.to;
        }
        const std::string start =
            "--datadir '" + assets.string() + "' " + Data() + " --script " + Script("passing.play");
        // No display: should the models pass, the window could not open either, and exits 3.
        const testsupport::ShellRun run = testsupport::RunShell(
            "env -u DISPLAY -u WAYLAND_DISPLAY '" COMMANDO_BINARY "' " + start + " 2>&1");
        const Result window{run.exitCode(), run.output};
        EXPECT_EQ(window.status, 2) << window.output;
        EXPECT_NE(window.output.find("commando: " + (assets / "models").string() + "/"), std::string::npos)
            << window.output;
        EXPECT_NE(window.output.find(c.problem), std::string::npos) << window.output;

        const Result headless = Commando("--headless " + start);
        EXPECT_EQ(headless.status, 0) << headless.output;
        EXPECT_EQ(LastLine(headless.output), "3 passed, 0 failed");
    }
}

// So are the surfaces' textures: a missing or broken one, or a broken line of
// their manifest, stops the window's start, naming the file.
TEST_F(DriverBinaryTest, ABrokenTextureStopsTheWindowsStartAndNotAHeadlessRun) {
    struct Case {
        std::string file;  // under textures/
        std::string text;  // the file's whole text; empty removes it
        std::string problem;
    };
    const Case cases[] = {
        {"desert-sand.png", "", "desert-sand.png: missing"},
        {"hive-veins-normal.png", "not a picture", "hive-veins-normal.png: not a PNG picture"},
        {"manifest.txt", "frozen-ice four 0\n", "manifest.txt: line 1: not 'NAME METRES GLOW'"},
        {"manifest.txt", "frozen-ice 4 0\nfrozen-ice 2 0\n", "manifest.txt: line 2: frozen-ice listed twice"},
        {"manifest.txt", "", "manifest.txt: missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + c.text);
        const fs::path assets = folder / "assets";
        fs::remove_all(assets);
        fs::copy(COMMANDO_ASSETS_DIR, assets, fs::copy_options::recursive);
        const fs::path file = assets / "textures" / c.file;
        if (c.text.empty()) {
            fs::remove(file);
        } else {
            std::ofstream(file, std::ios::binary) << c.text;
        }
        const std::string start =
            "--datadir '" + assets.string() + "' " + Data() + " --script " + Script("passing.play");
        const testsupport::ShellRun run = testsupport::RunShell(
            "env -u DISPLAY -u WAYLAND_DISPLAY '" COMMANDO_BINARY "' " + start + " 2>&1");
        EXPECT_EQ(run.exitCode(), 2) << run.output;
        EXPECT_NE(run.output.find("commando: " + (assets / "textures").string() + "/" + c.problem),
                  std::string::npos)
            << run.output;

        const Result headless = Commando("--headless " + start);
        EXPECT_EQ(headless.status, 0) << headless.output;
        EXPECT_EQ(LastLine(headless.output), "3 passed, 0 failed");
    }
}

// The game reads its content from the folder it was built with. To spoil one
// file for one run only, the run gets a mount namespace of its own in which a
// spoiled copy is bound over the shipped file; elsewhere nothing changes.
class CorruptedContentBinaryTest : public DriverBinaryTest,
                                   public ::testing::WithParamInterface<ContentCorruption> {};

TEST_P(CorruptedContentBinaryTest, StartUpStopsWithTheMessageAndExitsTwo) {
    // Tries out the same unshare options on a command that does nothing. Where the system or
    // container forbids them, the test is skipped and not failed.
    if (std::system("unshare --mount --map-root-user true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "this machine gives no mount namespace to bind a spoiled file in";
    const ContentCorruption& c = GetParam();
    const fs::path shipped = fs::path(COMMANDO_ASSETS_DIR) / c.file;
    std::ifstream in(shipped);
    std::stringstream text;
    text << in.rdbuf();
    std::string spoiled = text.str();
    const size_t at = spoiled.find(c.from);
    // The corruption is a text replacement of the first match. If the shipped file no longer
    // contains the passage, the test stops here instead of running the game on unspoiled content.
    ASSERT_NE(at, std::string::npos) << c.from;
    spoiled.replace(at, c.from.size(), c.to);
    const fs::path copy = folder / c.file;
    std::ofstream(copy) << spoiled;

    // The outer double quotes hold the script for sh, the single quotes inside protect the paths.
    // exec replaces sh with the game, so the status seen is the game's own. The mount disappears
    // with the namespace when its last process ends.
    std::string command = "unshare --mount --map-root-user sh -c \"mount --bind '" + copy.string() + "' '" +
                          shipped.string() + "' && exec '" COMMANDO_BINARY "' --headless " + Data() +
                          " --script " + Script("passing.play") + "\" 2>&1";
    const testsupport::ShellRun run = testsupport::RunShell(command);
    ASSERT_NE(run.status, -1) << "cannot start " << command;
    const Result result{run.exitCode(), run.output};

    EXPECT_EQ(result.status, 2) << result.output;
    // The message names the shipped path, not the copy, since the game opens the usual file and
    // merely finds other content there.
    EXPECT_NE(result.output.find("commando: " + shipped.string() + ": "), std::string::npos) << result.output;
    EXPECT_NE(result.output.find(c.field), std::string::npos) << result.output;
    EXPECT_NE(result.output.find(c.problem), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("[no run]"), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(EachFile, CorruptedContentBinaryTest, ::testing::ValuesIn(ContentCorruptions()),
                         [](const ::testing::TestParamInfo<ContentCorruption>& info) {
                             // The name becomes part of the test's name, so googletest needs it to
                             // be unique and made of letters, digits and underscores.
                             return info.param.name;
                         });

}  // namespace
