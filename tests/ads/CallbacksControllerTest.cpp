/*
 * Plays reward videos and store purchases through a running ad scene and checks the saved balance,
 * the popup and the log. The fixture leaves one network in the rotation, with a video ready, so
 * that a request to the manager is answered by the ironSource events a test raises. The outcome
 * goes to a waiting callback if there is one, otherwise to the default reward. Purchases take no
 * video: an id is passed in with two lists, and its position in a list picks the effect.
 */
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "progress/Keys.h"

namespace adstest {
namespace {

class CallbacksTest : public AdsTest {
protected:
    // The rotation list is filled before SetInitialAdIndex is called, and the video is marked as
    // available before a test requests one. A test that needs a request to fail turns the flag off
    // again itself.
    CallbacksTest() {
        StartRun();
        run->ironSource.videoAvailable = true;
        run->manager->RotationVideoAdsList = {1};
        run->manager->SetInitialAdIndex();
    }
    // One ironSource video from opening to closing.
    void PlayVideo(bool watchedToTheEnd) {
        // The events come in the order opened, rewarded, closed. A close with no rewarded event
        // before it stands for a video left early. The amount of 1 in the event is not what gets
        // paid: the tests expect the amount passed with the request.
        ads::IronSourceClient& source = run->ironSource;
        source.onRewardedVideoAdOpened.Raise();
        if (watchedToTheEnd) source.onRewardedVideoAdRewarded.Raise({"DefaultRewardedVideo", "Coins", 1});
        source.onRewardedVideoAdClosed.Raise();
    }
    int Coins() const { return progress::Get(store, progress::TotalMoney); }
    bool PopupShown() const { return run->popup->gameObject().activeSelf(); }
};

// ---------------------------------------------------------------- video outcomes

TEST_F(CallbacksTest, ACallbackIsUsedForOneOutcomeOnly) {
    // Each call is recorded with its argument, so a second use of the callback would show up as a
    // second element. The first video adds no coins, which is why the balance ends at exactly 500
    // and not 1000.
    std::vector<bool> calls;
    run->manager->ShowRewardVideoWithCallback([&](bool rewarded) { calls.push_back(rewarded); });
    PlayVideo(true);
    run->manager->ShowRewardVideo(500, Reward::Coins);
    PlayVideo(true);

    EXPECT_EQ(calls, std::vector<bool>{true});
    EXPECT_EQ(Coins(), 500);  // the second outcome went to the default reward
    EXPECT_FALSE(run->manager->RewardSuccessEvent);
}

// An outcome that never came leaves the callback for the next video's outcome.
TEST_F(CallbacksTest, APendingCallbackTakesTheNextOutcome) {
    std::vector<bool> calls;
    // With no video ready the request shows nothing, but the callback stays registered. The coins
    // request that follows is the one that plays, and its early close reaches the older callback
    // as false.
    run->ironSource.videoAvailable = false;
    run->manager->ShowRewardVideoWithCallback([&](bool rewarded) { calls.push_back(rewarded); });
    run->ironSource.videoAvailable = true;
    run->manager->ShowRewardVideo(500, Reward::Coins);
    PlayVideo(false);

    EXPECT_EQ(calls, std::vector<bool>{false});
    EXPECT_EQ(Coins(), 0);
}

// Expected result of one video that ends without a callback waiting. Coins is the balance
// afterwards too, because the store starts without money.
struct DefaultRewardCase {
    const char* name;
    Reward type;
    bool watchedToTheEnd;
    int coins;         // added to "TotalMoney"
    const char* line;  // the one reward line logged, or "" for none
};

class CallbacksDefaultReward : public CallbacksTest,
                               public ::testing::WithParamInterface<DefaultRewardCase> {};

TEST_P(CallbacksDefaultReward, OnlyCoinsArePaidHere) {
    const DefaultRewardCase& c = GetParam();
    // The same 500 is requested for each type, so only the type and the way the video ended can
    // make the results differ.
    run->manager->ShowRewardVideo(500, c.type);
    PlayVideo(c.watchedToTheEnd);

    EXPECT_EQ(Coins(), c.coins);
    EXPECT_EQ(PopupShown(), c.coins > 0);
    // All three lines are looked for in every case, so an extra line fails as surely as an absent
    // one. An empty expected line equals none of them, which demands that all three are absent.
    for (const char* line :
         {"------ Give coins as reward", "----- Give Double coins as reward", "----- Resume Game play"}) {
        // The conversion to std::string makes this compare the text; two plain char pointers would
        // be compared by address.
        EXPECT_EQ(sink.Contains(line), std::string(line) == c.line) << line;
    }
}

// The name of each case becomes part of the test name, so it has to be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(
    CallbacksCases, CallbacksDefaultReward,
    ::testing::Values(DefaultRewardCase{"Coins", Reward::Coins, true, 500, "------ Give coins as reward"},
                      DefaultRewardCase{"CoinsClosedEarly", Reward::Coins, false, 0, ""},
                      DefaultRewardCase{"DoubleCoins", Reward::DoubleCoins, true, 0,
                                        "----- Give Double coins as reward"},
                      DefaultRewardCase{"Resume", Reward::Resume, true, 0, "----- Resume Game play"},
                      DefaultRewardCase{"WelcomeGift", Reward::WelcomeGift, true, 0, ""},
                      DefaultRewardCase{"WatchVideoAgain", Reward::WatchVideoAgain, true, 0, ""}),
    [](const ::testing::TestParamInfo<DefaultRewardCase>& info) { return info.param.name; });

TEST_F(CallbacksTest, AWatchedCoinsVideoThanksForWatching) {
    run->manager->ShowRewardVideo(500, Reward::Coins);
    PlayVideo(true);
    EXPECT_EQ(run->desc->text, "Thank you for Watching!");
    EXPECT_EQ(run->rewardDesc->text, "Your reward 500 Coins");
}

// ---------------------------------------------------------------- coins

struct AddCoinsCase {
    const char* name;
    Thanks desc;
    Reward type;
    bool popup;
};

class CallbacksAddCoins : public CallbacksTest, public ::testing::WithParamInterface<AddCoinsCase> {};

// The balance starts at 1000 so that adding can be told from overwriting: 1000 + 75 gives 1075.
TEST_P(CallbacksAddCoins, AddsToTheBalanceAndThanksUnlessGiftOrExtraVideo) {
    const AddCoinsCase& c = GetParam();
    progress::Set(store, progress::TotalMoney, 1000);
    run->callbacks->AddCoins(75, c.desc, c.type);
    EXPECT_EQ(Coins(), 1075);
    EXPECT_EQ(PopupShown(), c.popup);
}

// Video and ExtraVideo share the same thanks value and differ only in the reward type, so for that
// pair the reward type alone decides whether the popup opens.
INSTANTIATE_TEST_SUITE_P(
    CallbacksCases, CallbacksAddCoins,
    ::testing::Values(AddCoinsCase{"Video", Thanks::WatchVideo, Reward::Coins, true},
                      AddCoinsCase{"Sharing", Thanks::Sharing, Reward::Coins, true},
                      AddCoinsCase{"Notification", Thanks::Notification, Reward::Coins, true},
                      AddCoinsCase{"WelcomeGift", Thanks::WelcomeGift, Reward::WelcomeGift, false},
                      AddCoinsCase{"ExtraVideo", Thanks::WatchVideo, Reward::WatchVideoAgain, false}),
    [](const ::testing::TestParamInfo<AddCoinsCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- purchases

const std::vector<std::string> kConsumables{"coins_5k", "coins_15k", "coins_30k", "coins_75k", "coins_100k"};
// The order is part of the test data, since effects belong to positions: the first entry only
// removes ads, the second also opens the levels, the third also the weapons, the fourth both.
const std::vector<std::string> kNonConsumables{"no_ads", "all_levels", "all_guns", "everything"};

struct ProductCase {
    const char* name;
    const char* id;
    int coins;       // added to "TotalMoney"
    int levels;      // "LevelsUnlocked" afterwards (3 before)
    bool noAds;      // "NoAds" reads "true" afterwards
    size_t matches;  // "Purchase Success product ID=" lines
};

class CallbacksInApp : public CallbacksTest, public ::testing::WithParamInterface<ProductCase> {};

TEST_P(CallbacksInApp, EachPositionHasItsEffect) {
    const ProductCase& c = GetParam();
    // Starting at 3 lets a row tell levels left alone (3) from levels opened (20).
    progress::Set(store, progress::LevelsUnlocked, 3);
    run->callbacks->InAppCallBacks(c.id, kConsumables, kNonConsumables);

    EXPECT_EQ(Coins(), c.coins);
    EXPECT_EQ(progress::Get(store, progress::LevelsUnlocked), c.levels);
    EXPECT_EQ(progress::IsTrue(store, progress::NoAds), c.noAds);
    EXPECT_EQ(Count("Purchase Success product ID="), c.matches);
    EXPECT_FALSE(PopupShown());
}

// Every non-consumable turns ads off, not just the first. The last two rows match no entry, so
// they change nothing and log no success line.
INSTANTIATE_TEST_SUITE_P(CallbacksCases, CallbacksInApp,
                         ::testing::Values(ProductCase{"Coins5k", "coins_5k", 5000, 3, false, 1},
                                           ProductCase{"Coins15k", "coins_15k", 15000, 3, false, 1},
                                           ProductCase{"Coins30k", "coins_30k", 30000, 3, false, 1},
                                           ProductCase{"Coins75k", "coins_75k", 75000, 3, false, 1},
                                           ProductCase{"Coins100k", "coins_100k", 100000, 3, false, 1},
                                           ProductCase{"NoAds", "no_ads", 0, 3, true, 1},
                                           ProductCase{"AllLevels", "all_levels", 0, 20, true, 1},
                                           ProductCase{"AllGuns", "all_guns", 0, 3, true, 1},
                                           ProductCase{"Everything", "everything", 0, 20, true, 1},
                                           ProductCase{"CaseMatters", "NO_ADS", 0, 3, false, 0},
                                           ProductCase{"Unknown", "gems", 0, 3, false, 0}),
                         [](const ::testing::TestParamInfo<ProductCase>& info) { return info.param.name; });

// What a product opens is off sale afterwards, and a finished game keeps its count.
TEST_F(CallbacksTest, AnUnlockTakesItsOffersOffSaleAndNeverLowersTheMissions) {
    struct Row {
        const char* id;
        int levelsOffer, weaponsOffer;  // "LevelsUnlockedA", "UpgradeUnlockedA" afterwards
    };
    for (const Row& row : {Row{"all_levels", 1, 0}, Row{"all_guns", 0, 1}, Row{"everything", 1, 1}}) {
        SCOPED_TRACE(row.id);
        // The three rows share one store, so both offer flags are cleared on each pass. Otherwise
        // the 1 left by all_levels would still be there when all_guns expects 0.
        progress::Set(store, progress::LevelsUnlockedA, 0);
        progress::Set(store, progress::UpgradeUnlockedA, 0);
        // An unlock raises the count to 20, so 21 is a value that a plain assignment would lower.
        progress::Set(store, progress::LevelsUnlocked, 21);  // every mission done
        run->callbacks->InAppCallBacks(row.id, kConsumables, kNonConsumables);
        EXPECT_EQ(progress::Get(store, progress::LevelsUnlockedA), row.levelsOffer);
        EXPECT_EQ(progress::Get(store, progress::UpgradeUnlockedA), row.weaponsOffer);
        EXPECT_EQ(progress::Get(store, progress::LevelsUnlocked), 21);
    }
}

// The consumable checks do not end the search: an id in both lists has both effects.
TEST_F(CallbacksTest, AnIdInBothListsAppliesBoth) {
    // The id is first in one list and second in the other, so it earns 5000 coins and also opens
    // the levels, with one success line for each match.
    run->callbacks->InAppCallBacks("bundle", {"bundle"}, {"x", "bundle"});
    EXPECT_EQ(Coins(), 5000);
    EXPECT_EQ(progress::Get(store, progress::LevelsUnlocked), 20);
    EXPECT_EQ(Count("Purchase Success product ID=bundle"), 2u);
}

// The id would take effect at the fourth position, but this list ends after the first, so nothing
// may be matched or read beyond its end.
TEST_F(CallbacksTest, ShortListsMatchOnlyThePositionsTheyHave) {
    run->callbacks->InAppCallBacks("everything", kConsumables, {"no_ads"});
    EXPECT_FALSE(progress::IsTrue(store, progress::NoAds));
}

TEST_F(CallbacksTest, ARestoreAppliesTheSameAgain) {
    progress::Set(store, progress::LevelsUnlocked, 3);
    run->callbacks->InAppCallBacks("everything", kConsumables, kNonConsumables);
    // Lowering the count between the calls makes the second one visible; left at 20, it would pass
    // even if the repeat did nothing.
    progress::Set(store, progress::LevelsUnlocked, 5);
    run->callbacks->InAppCallBacks("everything", kConsumables, kNonConsumables);
    EXPECT_EQ(progress::Get(store, progress::LevelsUnlocked), 20);
    EXPECT_TRUE(progress::IsTrue(store, progress::NoAds));
}

}  // namespace
}  // namespace adstest
