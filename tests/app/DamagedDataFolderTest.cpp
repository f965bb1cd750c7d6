#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "HeadlessGame.h"
#include "TempFolder.h"

// The built game started on a data folder whose store files were damaged
// between runs: it tells the player what was lost, or refuses to start on a
// file that is no file, and never hangs.
namespace {

namespace fs = std::filesystem;

class DamagedDataFolderTest : public ::testing::Test {
protected:
    // The game on `script`, under a time limit.
    testsupport::ShellRun Play(const std::string& script) {
        return testsupport::PlayHeadless(folder.path(), data, script, 60);
    }

    // A player who claimed the gift, saved up coins and quit.
    void PlayerWhoQuit() {
        const testsupport::ShellRun run = Play(
            "fresh\nframes 30\npress WelcomeGiftPage/PopUp/Claim\nadvance 3\nexpect scene Menu\n"
            "pref set TotalMoney int 5000\nquit\n");
        ASSERT_EQ(run.exitCode(), 0) << run.output;
    }

    const testsupport::TempFolder folder{"damaged-folder"};
    const fs::path data = folder / "data";
};

TEST_F(DamagedDataFolderTest, AStoreFileThatIsAPipeOrAFolderStopsTheGameNamingIt) {
    for (const char* name :
         {"prefs.sqlite3", "prefs.sqlite3-wal", "purchases.sqlite3", "games.sqlite3-shm"}) {
        for (const bool pipe : {true, false}) {
            SCOPED_TRACE(std::string(name) + (pipe ? " as a pipe" : " as a folder"));
            PlayerWhoQuit();
            const fs::path odd = data / name;
            const fs::path kept = folder / "kept";
            if (fs::exists(odd)) fs::rename(odd, kept);
            if (pipe) {
                ASSERT_EQ(mkfifo(odd.c_str(), 0600), 0);
            } else {
                fs::create_directory(odd);
            }
            const testsupport::ShellRun run = Play("start\nframes 5\n");
            EXPECT_EQ(run.exitCode(), 2) << run.output;
            EXPECT_NE(run.output.find("commando: prefs: " + odd.string() + " is " +
                                      (pipe ? "a named pipe" : "a folder")),
                      std::string::npos)
                << run.output;
            EXPECT_TRUE(fs::exists(odd));
            fs::remove(odd);
            if (fs::exists(kept)) fs::rename(kept, odd);
            const testsupport::ShellRun again = Play("start\nframes 5\nexpect pref TotalMoney 5000\n");
            EXPECT_EQ(again.exitCode(), 0) << "the saves were not touched: " << again.output;
        }
    }
}

// The main file emptied, as a torn copy leaves it: it is kept aside and the
// player hears of it at the first screen, rather than being welcomed as new.
TEST_F(DamagedDataFolderTest, ALostStoreIsMovedAsideAndThePlayerIsToldWhereTheCopyIs) {
    PlayerWhoQuit();
    std::ofstream(data / "prefs.sqlite3", std::ios::trunc);

    const testsupport::ShellRun run = Play(
        "start\nframes 2\nexpect text ToastCanvas/Toast Your saved progress could not be read; a copy was "
        "kept in " +
        data.string() + "\nexpect log is not a readable store (the main file is empty)\n");
    EXPECT_EQ(run.exitCode(), 0) << run.output;
    int copies = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(data))
        copies += entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-") ? 1 : 0;
    EXPECT_GE(copies, 1);
}

// The running game copies its log into the main file at a scene change:
// killed a second later, a folder whose log a cleaner then deletes still
// holds the gift claimed before the menu opened.
TEST_F(DamagedDataFolderTest, AScreenChangeLeavesTheSavesBeforeItInTheMainFile) {
    const testsupport::ShellRun killed = Play(
        "fresh\nframes 30\npress WelcomeGiftPage/PopUp/Claim\nadvance 3\nexpect scene Menu\n"
        "realtime on\nadvance 1\nservice prefs kill_at_write 1\npref set PlayerName text Ace\nframes 5\n");
    ASSERT_EQ(killed.exitCode(), 128 + SIGKILL) << "the game was not killed: " << killed.output;
    for (const char* side : {"prefs.sqlite3-wal", "prefs.sqlite3-shm"})
        fs::remove(data / side);
    const testsupport::ShellRun run = Play("start\nframes 2\nexpect pref TotalMoney 500\n");
    EXPECT_EQ(run.exitCode(), 0) << run.output;
}

}  // namespace
