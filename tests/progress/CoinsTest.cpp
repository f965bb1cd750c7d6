#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>

#include "TempFolder.h"
#include "app/Config.h"
#include "app/HeadlessDriver.h"
#include "app/Script.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Store.h"
#include "progress/Coins.h"
#include "progress/Keys.h"

namespace progresstest {
namespace {

// The sum is taken in a wider number: one past either end of an int stops at
// that end, and only a sum that had to stop is told of.
TEST(AddCoinsTest, ASumPastEitherEndOfAnIntStopsThere) {
    struct Row {
        int balance, coins, kept;
        bool warned;
    };
    for (const Row& row : {Row{100, 250, 350, false}, Row{10, -4, 6, false},
                           Row{INT_MAX - 1, 1, INT_MAX, false}, Row{INT_MAX - 1, 2, INT_MAX, true},
                           Row{INT_MAX, INT_MAX, INT_MAX, true}, Row{INT_MIN + 1, -2, INT_MIN, true}}) {
        SCOPED_TRACE(std::to_string(row.balance) + " + " + std::to_string(row.coins));
        engine::CapturingSink sink;
        prefs::MemoryStore store;
        progress::Set(store, progress::TotalMoney, row.balance);
        progress::AddCoins(store, row.coins, "a test's coins");
        EXPECT_EQ(progress::Get(store, progress::TotalMoney), row.kept);
        EXPECT_EQ(sink.Contains("warning: TotalMoney: " + std::to_string(row.coins) +
                                " coins of a test's coins added to " + std::to_string(row.balance) +
                                " pass what the balance can hold; it stops at " + std::to_string(row.kept)),
                  row.warned);
    }
}

// What a player does for coins in a new game, in two parts: before the test
// writes the balance and after.
struct Earning {
    const char* before;
    const char* after;
};
// The welcome gift is a reward: it comes through the callbacks' AddCoins.
const Earning kGift{"frames 30\n",
                    "press WelcomeGiftPage/PopUp/Claim\n"
                    "advance 3\n"};
// The store's first coin pack, 5000 coins, bought from the menu of the next
// run, which offers no gift.
const Earning kPack{"quit\n",
                    "start\n"
                    "advance 9\n"
                    "press MenuAdPage/Close\n"
                    "press Canvas/Store\n"
                    "frames 30\n"
                    "service purchases confirm buy\n"
                    "press Canvas/StorePanel/StoreBoard/Pack1/Buy\n"
                    "frames 5\n"};

struct FullPurseCase {
    const char* name;
    int saved;         // "TotalMoney" before the coins come
    Earning coins;     // kGift or kPack
    const char* line;  // the warning logged, or "" for none
};

class FullPurseTest : public ::testing::TestWithParam<FullPurseCase> {
protected:
    FullPurseTest() { engine::Log::SetStderrEnabled(false); }
    ~FullPurseTest() override { engine::Log::SetStderrEnabled(true); }

    const testsupport::TempFolder folder{"coins"};
    engine::CapturingSink sink;
};

// A balance near the largest the store keeps, as a hand-edited store may
// hold, plus coins that pass it: the balance stops at the largest and says so.
TEST_P(FullPurseTest, TheBalanceStopsAtTheLargestTheStoreKeeps) {
    const FullPurseCase& c = GetParam();
    const script::Script script = script::Parse(
        std::string("fresh\n") + c.coins.before + "pref set TotalMoney int " + std::to_string(c.saved) +
        "\n" + c.coins.after + "expect pref TotalMoney " + std::to_string(INT_MAX) + "\n");
    ASSERT_TRUE(script.errors.empty());

    Config config = LoadConfig(COMMANDO_ASSETS_DIR "/commando.toml");
    config.dataDir = folder / "data";
    std::ostringstream output;
    EXPECT_EQ(HeadlessDriver(config, output).Run(script.commands), 0) << output.str();
    EXPECT_NE(output.str().find("1 passed, 0 failed"), std::string::npos) << output.str();
    if (*c.line) {
        EXPECT_TRUE(sink.Contains(c.line)) << c.line;
    } else {
        EXPECT_FALSE(sink.Contains("warning: TotalMoney"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Coins, FullPurseTest,
    ::testing::Values(
        FullPurseCase{"GiftReachingTheTop", INT_MAX - 500, kGift, ""},
        FullPurseCase{
            "GiftPastTheTop", INT_MAX - 100, kGift,
            "warning: TotalMoney: 500 coins of a reward added to 2147483547 pass what the balance can "
            "hold; it stops at 2147483647"},
        FullPurseCase{"PackReachingTheTop", INT_MAX - 5000, kPack, ""},
        FullPurseCase{"PackPastTheTop", INT_MAX - 10, kPack, "5000 coins of coin pack "},
        FullPurseCase{"PackAtTheTop", INT_MAX, kPack, "added to 2147483647 pass what the balance can hold"}),
    [](const ::testing::TestParamInfo<FullPurseCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace progresstest
