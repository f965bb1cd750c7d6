#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "ShellRun.h"
#include "TempFolder.h"
#include "platform/engine/Log.h"
#include "platform/prefs/SqliteStore.h"

// The built game is killed (SIGKILL, from inside its own store) before each
// write of a purchase in turn, and the folder it leaves is read: it must hold
// the whole purchase or none of it.
namespace {

namespace fs = std::filesystem;

struct GameRun {
    bool killed = false;  // died of SIGKILL
    int status = -1;      // exit status when it was not killed
    std::string output;
};

GameRun Commando(const fs::path& data, const fs::path& script) {
    const std::string command = "'" COMMANDO_BINARY "' --headless --data '" + data.string() + "' --script '" +
                                script.string() + "' 2>&1";
    const testsupport::ShellRun shell = testsupport::RunShell(command);
    GameRun run;
    run.output = shell.output;
    if (shell.status == -1) return run;
    // A shell that waits for the game reports its kill as 128 + the signal.
    run.killed =
        (WIFSIGNALED(shell.status) && WTERMSIG(shell.status) == SIGKILL) || shell.exitCode() == 128 + SIGKILL;
    run.status = shell.exitCode();
    return run;
}

// A player who claimed the gift and saved up 5,000 coins.
constexpr const char* kSetUp = R"(fresh
frames 30
press WelcomeGiftPage/PopUp/Claim
advance 3
expect scene Menu
press MenuAdPage/Close
frames 5
pref set TotalMoney int 5000
quit
)";

// Each purchase: the way to it, then (after the kill is armed) the purchase itself.
struct Purchase {
    const char* name;
    const char* before;
    const char* buy;
};

const Purchase kRifle{"rifle",
                      "start\nadvance 3\npress Canvas/Play\nadvance 1\npress Canvas/Next\nframes 2\n",
                      "press Canvas/Buy\nframes 2\n"};
const Purchase kHandGun{"hand gun",
                        "start\nadvance 3\npress Canvas/Play\nadvance 1\npress Canvas/Secondary\nframes 2\n",
                        "press Canvas/HandGunPanel/Board/HandGun2/Buy\nframes 2\n"};
const Purchase kCoinPack{"coin pack",
                         "start\nadvance 3\npress Canvas/Store\nframes 30\nservice purchases confirm buy\n",
                         "press Canvas/StorePanel/StoreBoard/Pack1/Buy\nframes 5\n"};

// A restart that lets the purchase service deliver what it still owes.
constexpr const char* kRestart = "start\nframes 30\nquit\n";

class PurchaseKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        Write("set-up.play", kSetUp);
        const GameRun setUp = Commando(folder / "saved", folder / "set-up.play");
        ASSERT_EQ(setUp.status, 0) << setUp.output;
    }
    void TearDown() override { engine::Log::SetStderrEnabled(true); }

    fs::path Write(const std::string& name, const std::string& text) const {
        std::ofstream(folder / name) << text;
        return folder / name;
    }

    // Kills the purchase at its first write, then its second, and so on until it
    // completes; after each run `check` reads the folder it left.
    void KillAtEveryWrite(const Purchase& purchase, const std::function<void(const fs::path& data)>& check) {
        int kills = 0;
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(purchase.name) + " killed before write " + std::to_string(n));
            ASSERT_LT(n, 200) << "the purchase never completed";
            const fs::path data = folder / "data";
            fs::remove_all(data);
            fs::copy(folder / "saved", data, fs::copy_options::recursive);
            const fs::path script =
                Write("buy.play", std::string(purchase.before) + "service prefs kill_at_write " +
                                      std::to_string(n) + "\n" + purchase.buy);
            const GameRun run = Commando(data, script);
            ASSERT_TRUE(run.killed || run.status == 0) << run.output;
            check(data);
            if (!run.killed) break;
            ++kills;
        }
        EXPECT_GT(kills, 0) << "no write of the " << purchase.name << " was reached";
    }

    const testsupport::TempFolder folder{"kill"};
};

std::unique_ptr<prefs::Store> Saved(const fs::path& data,
                                    std::string_view file = prefs::SqliteStore::FileName) {
    return prefs::SqliteStore::Open(data, file);
}

TEST_F(PurchaseKillTest, ARifleIsPaidForAndOwnedOrNeither) {
    KillAtEveryWrite(kRifle, [](const fs::path& data) {
        auto store = Saved(data);
        const int coins = store->GetInt("TotalMoney");
        const bool owned = store->GetString("PWepStatus2") == "Unlocked";
        EXPECT_TRUE((coins == 3500 && owned) || (coins == 5000 && !owned))
            << coins << " coins, rifle " << (owned ? "owned" : "not owned");
    });
}

TEST_F(PurchaseKillTest, AHandGunIsPaidForAndOwnedOrNeither) {
    KillAtEveryWrite(kHandGun, [](const fs::path& data) {
        auto store = Saved(data);
        const int coins = store->GetInt("TotalMoney");
        const bool owned = store->GetString("SWepStatus2") == "Unlocked";
        EXPECT_TRUE((coins == 4000 && owned) || (coins == 5000 && !owned))
            << coins << " coins, hand gun " << (owned ? "owned" : "not owned");
    });
}

// After the restart a pack the store took payment for is granted once, and
// confirmed; one it never recorded grants nothing.
TEST_F(PurchaseKillTest, ACoinPackIsPaidForAndGrantedOnceOrNeither) {
    const fs::path restart = Write("restart.play", kRestart);
    KillAtEveryWrite(kCoinPack, [&](const fs::path& data) {
        const GameRun again = Commando(data, restart);
        ASSERT_EQ(again.status, 0) << again.output;
        const int coins = Saved(data)->GetInt("TotalMoney");
        const std::string books = Saved(data, "purchases.sqlite3")->GetString("transaction.1", "none");
        const bool paid = books != "none";
        EXPECT_TRUE((paid && coins == 10000) || (!paid && coins == 5000))
            << coins << " coins, books: " << books;
        if (paid) {
            EXPECT_EQ(books.rfind("confirmed ", 0), 0u) << books;
        }
    });
}

}  // namespace
