/*
 * Drives the ad manager through short simulated runs of the game and checks which popups, saved
 * counts, payments and scene changes result. StartRun builds the boot scene and steps one frame of
 * 0.25 s; after that the clock moves only through RunUntil and Frames, so a test decides exactly
 * when a delayed call may fire. Page visits are made by calling RunActions directly, and results
 * are read from the manager's fields, the saved store and the captured log. The store and the log
 * outlive a run, so a second StartRun in one test acts as the next launch with the earlier
 * progress kept.
 */
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "progress/Keys.h"

namespace adstest {
namespace {

// ---------------------------------------------------------------- rate and share

struct RateShareCase {
    // Becomes the suffix of the generated test name, so it must be unique in its suite and hold
    // only letters and digits.
    const char* name;
    std::vector<int> rateLevels, shareLevels;
    bool rated, shared, online;
    const char* popup;  // the delayed call scheduled, or "" for none
};

class AdManagerRateShare : public AdsTest, public ::testing::WithParamInterface<RateShareCase> {};

TEST_P(AdManagerRateShare, AtMostOnePopupAndRatingWins) {
    const RateShareCase& c = GetParam();
    // The level lists are set while the boot scene is being built, so they are in place before the
    // manager wakes.
    AdsRun& game = StartRun([&](AdsRun& r) {
        r.manager->RatingPopInLevels = c.rateLevels;
        r.manager->SharingPopInLevels = c.shareLevels;
    });
    // These flags are saved after the run has started, so a case passes only if the manager looks
    // them up when the page runs and not once at wake.
    progress::Set(game.store(), progress::IsRated, c.rated ? progress::True : progress::False);
    progress::Set(game.store(), progress::IsFBShared, c.shared ? progress::True : progress::False);
    if (!c.online) game.app.reachability = engine::NetworkReachability::NotReachable;

    game.manager->RunActions(Page::LC, 3, 0);

    // Held as a std::string so that the comparisons below compare text; two const char pointers
    // would be compared by address.
    const std::string popup = c.popup;
    // No frame is stepped after RunActions, so the popup itself is still waiting on its delay. The
    // flag must already be set at scheduling, and IsInvoking tells which of the two calls is
    // pending.
    EXPECT_EQ(game.manager->isPopUpOpened, !popup.empty());
    EXPECT_EQ(game.manager->IsInvoking("ShowRatePopUp"), popup == "ShowRatePopUp");
    EXPECT_EQ(game.manager->IsInvoking("ShowSharePopUp"), popup == "ShowSharePopUp");
}

// Each case visits level 3. InBothRatedShares has 3 in both lists but is already rated, so the
// share popup takes the turn; OtherLevels lists only 2 and 4, so nothing is scheduled; Offline
// equals InBothRateWins except for the network.
INSTANTIATE_TEST_SUITE_P(
    AdManagerLevels, AdManagerRateShare,
    ::testing::Values(RateShareCase{"InBothRateWins", {3}, {3}, false, false, true, "ShowRatePopUp"},
                      RateShareCase{"InBothRatedShares", {3}, {3}, true, false, true, "ShowSharePopUp"},
                      RateShareCase{"InBothBothDone", {3}, {3}, true, true, true, ""},
                      RateShareCase{"ShareOnly", {}, {1, 3}, false, false, true, "ShowSharePopUp"},
                      RateShareCase{"OtherLevels", {2}, {4}, false, false, true, ""},
                      RateShareCase{"Offline", {3}, {3}, false, false, false, ""}),
    [](const ::testing::TestParamInfo<RateShareCase>& info) { return info.param.name; });

class AdManagerPopups : public AdsTest {};

TEST_F(AdManagerPopups, RatePageOpensAfterPopUpDelayTime) {
    AdsRun& game = StartRun([](AdsRun& r) {
        r.manager->RatingPopInLevels = {3};
        r.manager->PopUpDelayTime = 2;
    });
    // Running to 10 s first gets the boot wait and the menu change, due soon after 8 s, out of the
    // way before the popup delay is measured.
    game.RunUntil(10);

    game.manager->CheckAndDisplayPopUp(3);
    // With a delay of 2 s from 10 s the page is due at 12 s, and 11.75 s is the last frame before
    // it. Frames of 0.25 s are exact in binary, so neither bound needs a tolerance.
    game.RunUntil(11.75);
    EXPECT_FALSE(sink.Contains("rate page"));
    game.RunUntil(12);
    EXPECT_TRUE(sink.Contains("ads: popup at 12 s: rate page"));
}

// ---------------------------------------------------------------- purchase popups

// With {2, 3}: the upgrades popup on every second upgrade visit, the levels
// popup on every third level-selection visit, counted across runs.
TEST_F(AdManagerPopups, PagePopupsReturnEveryNthVisitAcrossRuns) {
    std::vector<int> upgrade, levels;  // the saved count after each visit; 0 where the popup opened
    // Reaches the manager through the fixture's run pointer at each call, so the same lambda keeps
    // working after the second StartRun has replaced the run.
    auto visit = [&](Page page) {
        run->manager->RunActions(page, 1, 0);
        if (page == Page::Upgrade)
            upgrade.push_back(progress::Get(store, progress::UpgradePageNavigationCount));
        if (page == Page::LvlSelection)
            levels.push_back(progress::Get(store, progress::LevelsPageNavigationCount));
    };

    StartRun();
    for (Page page : {Page::Upgrade, Page::Upgrade, Page::Upgrade, Page::LvlSelection, Page::LvlSelection})
        visit(page);
    // The first run ends with the levels count at 2 and the upgrade count at 1. The first visit to
    // each page here therefore completes a cycle and opens its popup, which would not happen if
    // the counts restarted with the run.
    StartRun();
    for (Page page :
         {Page::LvlSelection, Page::Upgrade, Page::LvlSelection, Page::LvlSelection, Page::LvlSelection})
        visit(page);

    EXPECT_EQ(upgrade, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 0, 1, 2, 0}));
    // The log covers both runs: upgrades opened on visits 2 and 4, levels on visits 3 and 6, so
    // each popup is seen twice.
    EXPECT_EQ(Count("ads: Upgrade at"), 2u);
    EXPECT_EQ(Count("levels popup on visit 3"), 2u);
}

struct StopCase {
    const char* name;
    bool upgradesOwned, levelsOwned, online;
    int upgradeVisits, levelVisits;  // counted after one visit of each page
};

class AdManagerPurchaseStops : public AdsTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(AdManagerPurchaseStops, OwnedPackOrNoNetworkCountsNothing) {
    const StopCase& c = GetParam();
    AdsRun& game = StartRun();
    // Passing 0 leaves the pack unowned, so the NothingOwned case still counts a visit on both
    // pages.
    AdManager::UpgradeUnlocked(game.store(), c.upgradesOwned ? 1 : 0);
    AdManager::LevelsUnlocked(game.store(), c.levelsOwned ? 1 : 0);
    if (!c.online) game.app.reachability = engine::NetworkReachability::NotReachable;

    game.manager->RunActions(Page::Upgrade, 1, 0);
    game.manager->RunActions(Page::LvlSelection, 1, 0);

    EXPECT_EQ(progress::Get(store, progress::UpgradePageNavigationCount), c.upgradeVisits);
    EXPECT_EQ(progress::Get(store, progress::LevelsPageNavigationCount), c.levelVisits);
}

INSTANTIATE_TEST_SUITE_P(AdManagerCases, AdManagerPurchaseStops,
                         ::testing::Values(StopCase{"NothingOwned", false, false, true, 1, 1},
                                           StopCase{"UpgradesOwned", true, false, true, 0, 1},
                                           StopCase{"LevelsOwned", false, true, true, 1, 0},
                                           StopCase{"Offline", false, false, false, 0, 0}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

// With [2, 3] the discounted upgrades open on the first menu visit of the
// second and third run only; after it the menu counts no more visits that run.
TEST_F(AdManagerPopups, DiscountOnTheMenuBySession) {
    std::vector<bool> shown;
    std::vector<int> menuVisits;
    for (int session = 1; session <= 4; ++session) {
        StartRun();
        run->manager->RunActions(Page::Menu, 1, 0);
        // Read between the two menu visits, so it shows whether the first visit opened the
        // discount.
        shown.push_back(run->manager->IsUpgradeShownInMenu);
        run->manager->RunActions(Page::Menu, 1, 0);
        menuVisits.push_back(progress::Get(store, progress::MenuPageNavigationCount));
        // The field lags by one right after start-up, as EachRunCountsASession shows, and has
        // caught up with the run number once the menu has been visited.
        EXPECT_EQ(run->manager->SessionCount, session);
    }

    EXPECT_EQ(shown, (std::vector<bool>{false, true, true, false}));
    // Run 1 counts both visits and saves 2. Runs 2 and 3 count one visit each before the discount
    // opens, giving 3 and 4. Run 4 shows nothing, so both visits count and the total reaches 6.
    EXPECT_EQ(menuVisits, (std::vector<int>{2, 3, 4, 6}));
}

struct PushCase {
    const char* name;
    bool upgradeFromPush, levelFromPush;
    bool upgradeFlagLeft;  // the upgrades request is still pending afterwards
    const char* trace;
};

class AdManagerPushDiscount : public AdsTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(AdManagerPushDiscount, ANotificationOpensItsDiscountOnTheFirstMenu) {
    const PushCase& c = GetParam();
    // This is the first session, and the default discount sessions are 2 and 3, so a popup here
    // can come only from the notification flags set below.
    AdsRun& game = StartRun();
    game.manager->IsOpenUpgradeDiscountFrmPush = c.upgradeFromPush;
    game.manager->IsOpenLevelDiscountFrmPush = c.levelFromPush;

    game.manager->RunActions(Page::Menu, 1, 0);

    // Expected in the levels cases too: the flag marks that this run's menu discount has been
    // used, whichever pack was offered.
    EXPECT_TRUE(game.manager->IsUpgradeShownInMenu);
    EXPECT_FALSE(game.manager->IsOpenLevelDiscountFrmPush);
    EXPECT_EQ(game.manager->IsOpenUpgradeDiscountFrmPush, c.upgradeFlagLeft);
    EXPECT_EQ(Count(c.trace), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    AdManagerCases, AdManagerPushDiscount,
    ::testing::Values(PushCase{"Upgrades", true, false, false, "discounted upgrades popup in session 1"},
                      PushCase{"Levels", false, true, false, "discounted levels popup from a notification"},
                      // The levels check runs instead of the upgrades check, so only its flag is used.
                      PushCase{"Both", true, true, true, "discounted levels popup from a notification"}),
    [](const ::testing::TestParamInfo<PushCase>& info) { return info.param.name; });

TEST_F(AdManagerPopups, PopupChecksLogSessionAndCount) {
    AdsRun& game = StartRun();
    game.manager->RunActions(Page::Upgrade, 1, 0);
    game.manager->RunActions(Page::LvlSelection, 1, 0);

    // The logged session is 1 although the field starts the first run at 0, so a page visit has to
    // refresh the number before its check writes this line.
    EXPECT_TRUE(sink.Contains("---CheckUpgradeInAppPopUp SessionCount=1:::pageNavigationCount=1"));
    EXPECT_TRUE(sink.Contains("---CheckLevelsInAppPopUp SessionCount=1:::pageNavigationCount=1"));
}

// ---------------------------------------------------------------- social and sharing

TEST_F(AdManagerPopups, AFollowOpensThePageMarksItAndPaysTwoSecondsLater) {
    AdsRun& game = StartRun([](AdsRun& r) { r.manager->youtubeLink = "https://video.example/commando"; });
    game.RunUntil(10);
    // The balance is taken just before the follow, so the test measures only what the follow adds.
    const int coins = progress::Get(store, progress::TotalMoney);

    game.manager->YoutubeSubscribe(40);
    game.RunUntil(11.75);
    EXPECT_EQ(progress::Get(store, progress::TotalMoney), coins);
    game.RunUntil(12);

    EXPECT_EQ(game.app.openedUrls, (std::vector<std::string>{"https://video.example/commando"}));
    EXPECT_TRUE(progress::IsTrue(store, progress::YoutubeUsed));
    EXPECT_EQ(progress::Get(store, progress::TotalMoney), coins + 40);
    // The kit builds this text as "Welcome!", so the new wording shows that the popup was filled
    // in for this reward.
    EXPECT_EQ(game.desc->text, "Thank you for Sharing!");
}

TEST_F(AdManagerPopups, AFollowWithoutCoinsPaysNothing) {
    AdsRun& game = StartRun();
    game.manager->InstagramFollow(0);
    game.RunUntil(10);

    EXPECT_TRUE(progress::IsTrue(store, progress::InstagramUsed));
    // Tests for the key and not for a zero balance: a reward of 0 must not write the balance at
    // all.
    EXPECT_FALSE(progress::Has(store, progress::TotalMoney));
    EXPECT_TRUE(game.app.openedUrls.empty());  // no page set: logged, nothing opened
}

// ---------------------------------------------------------------- start-up

class AdManagerStart : public AdsTest {};

TEST_F(AdManagerStart, EachRunCountsASession) {
    std::vector<int> fields, saved;
    for (int i = 0; i < 3; ++i) {
        StartRun();
        fields.push_back(run->manager->SessionCount);
        saved.push_back(progress::Get(store, progress::SessionCount));
    }
    // The field takes the number saved by earlier runs and the store then moves one ahead: run 2
    // reads 1 and saves 2.
    EXPECT_EQ(fields, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(saved, (std::vector<int>{1, 2, 3}));
}

TEST_F(AdManagerStart, FirstRunMarksTheGiftAndNamesTheObject) {
    AdsRun& game = StartRun();
    EXPECT_EQ(progress::Get(store, progress::IsGotWelcomeGift), "true");
    // The kit creates this object under the name "Kit", so the manager has to rename it while
    // starting.
    EXPECT_EQ(game.manager->gameObject().name, "AdManager");
    EXPECT_EQ(game.manager->MenuAdUrl, "file:remote/categoryxmls/Action.xml");
    game.RunUntil(9);
    EXPECT_EQ(game.Scene(), "Menu");  // no gift page to close first
}

struct MenuCase {
    const char* name;
    bool picture;
    double notYet, requested;  // game times: the menu not asked for yet, then asked for
};

class AdManagerMenuWait : public AdsTest, public ::testing::WithParamInterface<MenuCase> {};

// The boot scene starts at 0.25 s; it waits for the menu picture 8 s at most.
TEST_P(AdManagerMenuWait, TheMenuOpensWithThePictureOrAfterEightSeconds) {
    const MenuCase& c = GetParam();
    // Marks the welcome gift as already received, so this behaves as a later launch of the game.
    progress::Set(store, progress::IsGotWelcomeGift, progress::True);
    AdsRun& game = StartRun([&](AdsRun& r) {
        if (c.picture) r.manager->menuAdImg = std::make_shared<engine::Texture>();
    });
    EXPECT_TRUE(game.loading->activeSelf());

    // Without a picture the wait runs from 0.25 s to 8.25 s, so 8 s is still too early. With one,
    // StartRun has already reached 0.25 s, this call steps nothing, and the menu is requested on
    // the next frame.
    game.RunUntil(c.notYet);
    EXPECT_FALSE(game.manager->IsMenuLoaded);
    game.RunUntil(c.requested);
    EXPECT_TRUE(game.manager->IsMenuLoaded);
    // IsMenuLoaded turns true when the menu is requested; the scene change and the hidden overlay
    // are checked one frame later.
    game.Frames(1);

    EXPECT_EQ(game.Scene(), "Menu");
    EXPECT_FALSE(game.loading->activeSelf());
    EXPECT_TRUE(sink.Contains("-------- CallToOpenMenuScene IsFromXml=false"));
}

INSTANTIATE_TEST_SUITE_P(AdManagerCases, AdManagerMenuWait,
                         ::testing::Values(MenuCase{"NoPicture", false, 8, 8.25},
                                           MenuCase{"Picture", true, 0.25, 0.5}),
                         [](const ::testing::TestParamInfo<MenuCase>& info) { return info.param.name; });

TEST_F(AdManagerStart, WhicheverOpeningComesFirstLoadsTheMenuOnce) {
    AdsRun& game = StartRun();
    game.RunUntil(3);
    // Starts a second opener at 3 s while the boot wait still has until 8.25 s. Running on to 12 s
    // gives that wait time to expire, and it must not load the menu again.
    game.manager->StartCoroutine(game.manager->OpenMenuScene(0, true));
    game.RunUntil(12);

    EXPECT_EQ(game.loadedScenes, (std::vector<std::string>{"Boot", "Menu"}));
    EXPECT_EQ(Count("-------- CallToOpenMenuScene IsFromXml="), 1u);
    EXPECT_TRUE(sink.Contains("-------- CallToOpenMenuScene IsFromXml=true"));
}

struct MenuAdCase {
    const char* name;
    int slot0;
    bool picture;
    bool opened;
};

class AdManagerMenuAd : public AdsTest, public ::testing::WithParamInterface<MenuAdCase> {};

TEST_P(AdManagerMenuAd, OpensOnTheFirstMenuWithItsPicture) {
    const MenuAdCase& c = GetParam();
    AdsRun& game = StartRun([&](AdsRun& r) {
        r.manager->AdInPages[0] = c.slot0;
        if (c.picture) r.manager->menuAdImg = std::make_shared<engine::Texture>();
    });
    // Late enough for the NoPicture case, whose menu opens only after the full wait. The fixture's
    // menu scene is empty and the test makes no RunActions call, so the manager has to open the ad
    // itself.
    game.RunUntil(9);
    EXPECT_EQ(game.Scene(), "Menu");
    EXPECT_EQ(game.manager->IsMenuAdOpened, c.opened);
}

INSTANTIATE_TEST_SUITE_P(AdManagerCases, AdManagerMenuAd,
                         ::testing::Values(MenuAdCase{"On", 1, true, true}, MenuAdCase{"Off", 0, true, false},
                                           MenuAdCase{"NoPicture", 1, false, false}),
                         [](const ::testing::TestParamInfo<MenuAdCase>& info) { return info.param.name; });

}  // namespace
}  // namespace adstest
