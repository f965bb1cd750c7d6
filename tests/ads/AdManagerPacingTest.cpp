/*
 * Checks when AdManager loads and shows interstitials, and which network it turns to. A test
 * starts a run with StartRun, whose callback sets the manager's fields before anything wakes, then
 * moves the game clock in quarter-second frames and reports pages or calls the manager directly.
 * The fake networks write what they are asked into game.log, and the tests compare that log with
 * the expected calls, with or without their times. The log has to be cleared after the setup and
 * before the calls under test, or startup calls would be compared too. The rotation position and
 * LastAdShownTime carry over from one call to the next.
 */
#include <array>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "CaseName.h"
#include "progress/Keys.h"

namespace adstest {
namespace {

using Strings = std::vector<std::string>;

// ---------------------------------------------------------------- page switches

struct PageCase {
    // Becomes the gtest case name, so it must be unique in the suite and hold no spaces or dashes.
    const char* name;
    Page page;
    // From LvlSelection on, a slot is on when it holds its index plus one: LvlSelection is slot 1
    // with 2, Upgrade slot 2 with 3, LC slot 3 with 4, PreLF slot 4 with 5, LF slot 5 with 6.
    std::array<int, 6> switches;
    bool loads;        // asks the network at the rotation position (ironSource) for an interstitial
    double showAfter;  // seconds from the report to the interstitial; negative for none
};

class AdManagerPageSwitches : public AdsTest, public ::testing::WithParamInterface<PageCase> {};

// Each page has its own delay, so a page that took another page's delay would show at the wrong time.
TEST_P(AdManagerPageSwitches, LoadOrShowAsTheSwitchSays) {
    const PageCase& c = GetParam();
    AdsRun& game = StartRun([&](AdsRun& r) {
        r.manager->AdInPages = c.switches;
        r.manager->LsAdDelay = 1;
        // UpgradeOn expects its show after 1 s, the value of LsAdDelay. A show timed by this 9
        // would come at 19 s, still inside the run to 20 s, and would fail the comparison.
        r.manager->UpgradeAdDelay = 9;
        r.manager->LcAdDelay = 2;
        r.manager->LfAdDelay = 3;
        r.manager->PreLfAdDelay = 4;
    });
    game.RunUntil(10);
    game.log.Clear();

    game.manager->RunActions(c.page, 1, 0);
    game.ironSource.interstitialReady = true;  // loaded; a ready network is not asked to load again
    game.RunUntil(20);

    Strings expected;
    if (c.loads) expected.push_back("10 ironsource interstitial load");
    // The cast drops the decimals that std::to_string prints for a double, so 10 + 2 gives "12" as
    // the log's %g does. This holds only for whole-second delays.
    if (c.showAfter >= 0)
        expected.push_back(std::to_string(static_cast<int>(10 + c.showAfter)) +
                           " ironsource interstitial show");
    // A page may also ask for a rewarded video, as Menu does in WorkedRun, so only the lines that
    // name an interstitial are compared.
    Strings interstitials;
    for (const std::string& call : game.log.timed) {
        if (call.find("interstitial") != std::string::npos) interstitials.push_back(call);
    }
    EXPECT_EQ(interstitials, expected);
}

// Menu loads when slot 1 or 2 is on, for the pages that may show next, and InGame loads when any
// of slots 3 to 5 is on, for the result pages. The other pages load nothing here; they show if
// their own slot is on.
INSTANTIATE_TEST_SUITE_P(
    AdManagerPages, AdManagerPageSwitches,
    ::testing::Values(PageCase{"MenuDefaults", Page::Menu, {1, 0, 0, 4, 0, 6}, false, -1},
                      PageCase{"MenuForLevelSelection", Page::Menu, {1, 2, 0, 0, 0, 0}, true, -1},
                      PageCase{"MenuForUpgrade", Page::Menu, {1, 0, 3, 0, 0, 0}, true, -1},
                      PageCase{"LvlSelectionOff", Page::LvlSelection, {1, 0, 0, 4, 0, 6}, false, -1},
                      PageCase{"LvlSelectionOn", Page::LvlSelection, {1, 2, 0, 0, 0, 0}, false, 1},
                      PageCase{"UpgradeOn", Page::Upgrade, {1, 0, 3, 0, 0, 0}, false, 1},
                      PageCase{"UpgradeOff", Page::Upgrade, {1, 2, 0, 0, 0, 0}, false, -1},
                      PageCase{"InGameDefaults", Page::InGame, {1, 0, 0, 4, 0, 6}, true, -1},
                      PageCase{"InGameForPreLF", Page::InGame, {1, 0, 0, 0, 5, 0}, true, -1},
                      PageCase{"InGameForLF", Page::InGame, {1, 0, 0, 0, 0, 6}, true, -1},
                      PageCase{"InGameNoResultPages", Page::InGame, {1, 2, 3, 0, 0, 0}, false, -1},
                      PageCase{"LCOn", Page::LC, {1, 0, 0, 4, 0, 6}, false, 2},
                      PageCase{"LCOff", Page::LC, {1, 0, 0, 0, 0, 6}, false, -1},
                      PageCase{"LFOn", Page::LF, {1, 0, 0, 4, 0, 6}, false, 3},
                      PageCase{"LFOff", Page::LF, {1, 0, 0, 4, 0, 0}, false, -1},
                      PageCase{"PreLFOn", Page::PreLF, {1, 0, 0, 0, 5, 0}, false, 4},
                      PageCase{"PreLFOff", Page::PreLF, {1, 0, 0, 4, 0, 6}, false, -1},
                      // A slot holding another slot's value is off.
                      PageCase{"LCWrongValue", Page::LC, {1, 0, 0, 6, 0, 0}, false, -1}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- a whole run

class AdManagerPacing : public AdsTest {};

// Default switches, rotation [1, 2, 3], AdDelay 90 and LcAdDelay 1: the menu
// loads nothing, the mission loads at once, level complete shows a second
// later, the next mission's load waits for half the pause that is left, and a
// failure inside the pause only logs the wait.
TEST_F(AdManagerPacing, WorkedRun) {
    AdsRun& game = StartRun([](AdsRun& r) { r.manager->LcAdDelay = 1; });
    game.log.Clear();

    game.RunUntil(5);
    game.manager->RunActions(Page::Menu, 1, 0);
    game.RunUntil(20);
    game.manager->RunActions(Page::InGame, 1, 0);
    game.ironSource.interstitialReady = true;

    game.RunUntil(200);
    game.manager->RunActions(Page::LC, 1, 1200);
    game.RunUntil(201);
    EXPECT_EQ(game.manager->LastAdShownTime, 201);
    EXPECT_EQ(game.manager->AdIndexAtRAdsList, 1);  // AdMob next

    game.RunUntil(231);
    game.manager->RunActions(Page::InGame, 2, 0);
    game.RunUntil(280);
    // Taken right before the LF report, so the check below counts that report's wait and not
    // earlier ones.
    const size_t waitsBefore = Count("------- Wait for addelay or Ads Not Activated");
    game.manager->RunActions(Page::LF, 2, 0);
    // Runs past 291, when the 90 s pause after the show at 201 ends, so a show that was merely
    // postponed would turn up in the log.
    game.RunUntil(300);

    // The second mission starts at 231, 30 s after the show. Of the 90 s pause 60 are left, half
    // of that is 30, so the AdMob load falls at 261.
    EXPECT_EQ(game.log.timed, (Strings{
                                  "5 admob video load admob-video",
                                  "20 ironsource interstitial load",
                                  "201 ironsource interstitial show",
                                  "261 admob interstitial create",
                                  "261 admob interstitial load",
                              }));
    EXPECT_EQ(Count("------- Wait for addelay or Ads Not Activated"), waitsBefore + 1);
    EXPECT_EQ(game.manager->LastAdShownTime, 201);
    EXPECT_TRUE(sink.Contains("ads: LC at 200 s: show in 1 s on ironSource"));
    EXPECT_TRUE(sink.Contains("ads: LF at 280 s: wait 11 s of AdDelay"));
}

// The first request has 30 s of pause left and would load at 100 + 15 = 115. The second, at 110,
// has 20 s left and loads at 110 + 10 = 120. A single line at 120 shows that the first load was
// dropped, not run as well.
TEST_F(AdManagerPacing, AnotherRequestReplacesThePendingLoad) {
    AdsRun& game = StartRun();
    game.RunUntil(100);
    game.manager->LastAdShownTime = 40;  // 60 s ago: 30 s of the pause are left
    game.log.Clear();

    game.manager->RequestAd();
    game.RunUntil(110);
    game.manager->RequestAd();  // 20 s left: due at 120 instead of 115
    game.RunUntil(130);

    EXPECT_EQ(game.log.timed, (Strings{"120 ironsource interstitial load"}));
}

TEST_F(AdManagerPacing, ALoadAloneComesHalfWayThroughThePause) {
    AdsRun& game = StartRun();
    game.RunUntil(100);
    game.manager->LastAdShownTime = 40;
    game.log.Clear();

    game.manager->RequestAd();
    game.RunUntil(130);

    EXPECT_EQ(game.log.timed, (Strings{"115 ironsource interstitial load"}));
}

// Pending ShowAd calls are not cancelled: AdDelay alone keeps two interstitials apart.
TEST_F(AdManagerPacing, TwoCompletionsInsideThePauseShowOnce) {
    // Both reports at 10 s come before any show, so both leave a ShowAd pending. The first one
    // shows and restarts the pause, the second then finds the pause running.
    AdsRun& game = StartRun();
    game.ironSource.interstitialReady = true;
    game.RunUntil(10);
    game.log.Clear();

    game.manager->RunActions(Page::LC, 1, 0);
    game.manager->RunActions(Page::LC, 2, 0);
    game.RunUntil(60);
    game.manager->RunActions(Page::LC, 3, 0);
    game.RunUntil(70);

    EXPECT_EQ(game.log.calls, (Strings{"ironsource interstitial show"}));
    // One wait comes from the second pending ShowAd, the other from the report at 60 s, still less
    // than 90 s after the show.
    EXPECT_EQ(Count("------- Wait for addelay or Ads Not Activated"), 2u);
}

TEST_F(AdManagerPacing, NoNetworkLoadsNothingButStillShows) {
    AdsRun& game = StartRun();
    game.app.reachability = engine::NetworkReachability::NotReachable;
    game.ironSource.interstitialReady = true;
    game.log.Clear();

    game.manager->RequestAd();
    // Showing does not depend on the connection: an interstitial that is ready goes out while the
    // network is unreachable.
    game.manager->ShowAd();

    EXPECT_EQ(game.log.calls, (Strings{"ironsource interstitial show"}));
}

// ---------------------------------------------------------------- NoAds

TEST_F(AdManagerPacing, NoAdsStopsInterstitialsButNotVideos) {
    AdsRun& game = StartRun();
    game.EverythingReady();
    game.ironSource.videoAvailable = true;
    // Set after the run has started, so the manager has to read the key at the time of the call.
    progress::Set(game.store(), progress::NoAds, progress::True);
    game.RunUntil(10);
    const double lastShown = game.manager->LastAdShownTime;

    game.manager->RequestAd();
    game.manager->ShowAd();
    game.manager->ShowRewardVideo(500, Reward::Coins);

    EXPECT_EQ(game.log.calls, (Strings{"ironsource video show"}));
    EXPECT_EQ(Count("----NoAds purchased so returning.."), 2u);
    // A refused ShowAd neither restarts the pause nor moves the rotation on.
    EXPECT_EQ(game.manager->LastAdShownTime, lastShown);
    EXPECT_EQ(game.manager->AdIndexAtRAdsList, 0);
}

// ---------------------------------------------------------------- rotation

struct RotationCase {
    const char* name;
    std::vector<int> list;
    Strings shows;     // four ShowAd calls in a row, every network ready
    size_t notActive;  // "Ads Not Activated" errors among them
};

class AdManagerRotation : public AdsTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(AdManagerRotation, SuccessiveShowsFollowTheList) {
    const RotationCase& c = GetParam();
    AdsRun& game = StartRun([&](AdsRun& r) {
        // Set before the manager wakes, since the starting position depends on the list: with {0,
        // 2, 0} the first show already goes to AdMob.
        r.manager->RotationAdsList = c.list;
        r.manager->AdDelay = 0;
    });
    game.EverythingReady();

    for (int i = 0; i < 4; ++i) {
        // Moves the clock on, so LastAdShownTime can equal Now() only if this very attempt set it.
        game.Frames(1);
        game.manager->ShowAd();
        EXPECT_EQ(game.manager->LastAdShownTime, game.Now()) << "the attempt is charged, shown or not";
        // FakeUnity holds the result callback of a show until End is called; the loop delivers
        // them before the next attempt.
        while (!game.unity.pending.empty())
            game.unity.End(ads::ShowResult::Finished);
    }

    EXPECT_EQ(game.log.calls, c.shows);
    // The leading dashes keep the pause message out of the count, as it has "or" before "Ads Not
    // Activated".
    EXPECT_EQ(Count("----------- Ads Not Activated"), c.notActive);
}

// A zero is stepped over, while an unknown number such as 7 is chosen and ends in the error. With
// {0, 2, 0} each advance from position 1 passes 2 and 0 and comes back to 1, which takes all three
// steps allowed.
INSTANTIATE_TEST_SUITE_P(
    AdManagerLists, AdManagerRotation,
    ::testing::Values(RotationCase{"AllThree",
                                   {1, 2, 3},
                                   {"ironsource interstitial show", "admob interstitial show",
                                    "unity show video", "ironsource interstitial show"},
                                   0},
                      RotationCase{"AdMobBetweenEmptySlots",
                                   {0, 2, 0},
                                   {"admob interstitial show", "admob interstitial show",
                                    "admob interstitial show", "admob interstitial show"},
                                   0},
                      RotationCase{"NothingButEmptySlots", {0, 0, 0}, {}, 4},
                      RotationCase{"AdMobAndUnity",
                                   {2, 0, 3},
                                   {"admob interstitial show", "unity show video", "admob interstitial show",
                                    "unity show video"},
                                   0},
                      RotationCase{"UnknownNetwork", {7}, {}, 4}),
    [](const ::testing::TestParamInfo<RotationCase>& info) { return info.param.name; });

// Entry 1 of [2, 0, 3] is empty, and the load step asks AdMob only when entry 1 is set.
TEST_F(AdManagerPacing, LoadStepOfTwoZeroThreeNeverAsksAdMob) {
    AdsRun& game = StartRun([](AdsRun& r) { r.manager->RotationAdsList = {2, 0, 3}; });
    game.log.Clear();

    // Position 1 is left out because its entry is empty. FakeUnity logs nothing but shows, so the
    // Unity part of the step is seen in the flag checked below.
    for (int position : {0, 2}) {
        game.manager->AdIndexAtRAdsList = position;
        game.manager->RequestAdWithDelay();
    }

    EXPECT_EQ(game.log.calls, Strings{});
    EXPECT_TRUE(game.controller->IsEnableUnityInterstital);
}

// Unlike a list of zeros, where an attempt is charged, an empty list leaves LastAdShownTime alone
// and the position at -1. The networks are made ready so that the list is the only reason for no
// show.
TEST_F(AdManagerPacing, AnEmptyListShowsNothingAndStaysPut) {
    AdsRun& game = StartRun([](AdsRun& r) { r.manager->RotationAdsList = {}; });
    game.EverythingReady();
    const double lastShown = game.manager->LastAdShownTime;

    game.manager->ShowAd();

    EXPECT_EQ(game.manager->AdIndexAtRAdsList, -1);
    EXPECT_EQ(game.manager->LastAdShownTime, lastShown);
    EXPECT_EQ(game.log.calls, Strings{});
}

struct AdvanceCase {
    std::vector<int> list;
    // Position before the advance; -1 stands before the first entry, and 9 lies past the end of
    // its list and wraps to 0.
    int from;
    int steps;  // the counter before the advance
    int to;
};

class AdManagerAdvance : public AdsTest, public ::testing::WithParamInterface<AdvanceCase> {};

TEST_P(AdManagerAdvance, SkipsEmptySlotsForThreeStepsAtMost) {
    const AdvanceCase& c = GetParam();
    AdsRun& game = StartRun();
    game.manager->RotationVideoAdsList = c.list;
    game.manager->AdIndexAtVideoRAdsList = c.from;
    game.manager->RotationVideoAdCheckCount = c.steps;

    game.manager->setNextVideoAdIndex();

    EXPECT_EQ(game.manager->AdIndexAtVideoRAdsList, c.to);
}

// From 4 in {0, 0, 0, 0, 5} with the counter at 0, the advance wraps to 0, goes on to 1 and 2, and
// stops there after three steps although the entry is empty. With the counter already at 2 only
// one step is left, so it stops at 0.
INSTANTIATE_TEST_SUITE_P(AdManagerPositions, AdManagerAdvance,
                         ::testing::Values(AdvanceCase{{1, 2, 3}, -1, 0, 0}, AdvanceCase{{1, 2, 3}, 2, 0, 0},
                                           AdvanceCase{{0, 0, 0, 0, 5}, 4, 0, 2},
                                           AdvanceCase{{0, 0, 0, 0, 5}, 4, 2, 0},
                                           AdvanceCase{{0, 0, 3}, -1, 0, 2}, AdvanceCase{{2, 3}, 9, 0, 0}),
                         [](const ::testing::TestParamInfo<AdvanceCase>& info) {
                             // Entries are joined without a separator, which stays unambiguous
                             // while they are single digits. The start can be -1, and gtest names
                             // allow no minus sign, hence CaseNumber. The counter is part of the
                             // name because two cases share the same list and start.
                             std::string list;
                             for (const int network : info.param.list)
                                 list += std::to_string(network);
                             return "List" + list + "From" + testsupport::CaseNumber(info.param.from) +
                                    "Checked" + std::to_string(info.param.steps);
                         });

}  // namespace
}  // namespace adstest
