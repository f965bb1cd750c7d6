/*
 * Tests the rate and share pages: which stars and buttons show, what is saved, and when coins are
 * paid. The pages are built into the run's world and reached through their static instances or the
 * manager's pop-up calls, so Start() has to come first. Payment arrives about two seconds after
 * the click, so those tests move the run's clock forward with RunUntil and compare the money with
 * a known starting sum.
 */
#include <string>
#include <vector>

#include "ads/AdsFixture.h"
#include "progress/Keys.h"
#include "scenes/RateSharePages.h"
#include "store/RateBtnHandler.h"
#include "store/RatePage.h"
#include "store/SharePage.h"

namespace adstest {
namespace {

constexpr int kStartCoins = 1000;

// The pages as the boot scene builds them, next to the kit they pay through.
class RateShare : public AdsTest {
protected:
    // The money is set after the run has started, so whatever the start did to it, CoinsGained()
    // counts from 1000. Other saved keys, such as IsRated, carry over from an earlier run.
    AdsRun& Start(int rateCoins = 0, int shareCoins = 0) {
        AdsRun& game = StartRun([rateCoins, shareCoins](AdsRun& r) {
            r.manager->RateCoins = rateCoins;
            r.manager->ShareCoins = shareCoins;
            BuildRateSharePages(r.world, 700);
        });
        progress::Set(game.store(), progress::TotalMoney, kStartCoins);
        return game;
    }
    // Creates a new button in the current world, so a test that calls Start() again needs another
    // one.
    engine::Button& RateButton() {
        engine::GameObject& object = run->world.CreateObject("RateButton");
        engine::Button& button = object.AddComponent<engine::Button>();
        object.AddComponent<RateBtnHandler>();
        return button;
    }
    bool Shown(const std::string& path) const {
        const engine::GameObject* o = run->world.Find(path);
        return o && o->activeInHierarchy();
    }
    // Adds one for each star whose Fill object is visible. A hidden page counts as 0, so check
    // that the page is shown where that matters.
    int FilledStars() const {
        int n = 0;
        for (int i = 1; i <= 5; ++i)
            n += Shown("RatePage/PopUp/Star" + std::to_string(i) + "/Fill");
        return n;
    }
    int CoinsGained() { return progress::Get(store, progress::TotalMoney) - kStartCoins; }
};

struct StarCase {
    const char* name;
    std::vector<int> picks;
    int filled;
    bool rateShown;  // otherwise the thank-you button
};

class RateStars : public RateShare, public ::testing::WithParamInterface<StarCase> {};

// Exactly one of the two buttons may show: the test expects ThankYou to be the opposite of Rate.
TEST_P(RateStars, PicksFillStarsAndChooseTheButton) {
    const StarCase& c = GetParam();
    Start();
    RatePage::instance->Open();
    for (int pick : c.picks)
        RatePage::instance->StarClick(pick);

    EXPECT_EQ(FilledStars(), c.filled);
    EXPECT_EQ(Shown("RatePage/PopUp/Rate"), c.rateShown);
    EXPECT_EQ(Shown("RatePage/PopUp/ThankYou"), !c.rateShown);
}

// Four stars lead to the rate button and three to the thank-you. Picking 5 and then 2 leaves five
// stars filled but offers the thank-you: a lower pick empties no star, while the button follows
// the last pick.
INSTANTIATE_TEST_SUITE_P(RatePageStars, RateStars,
                         ::testing::Values(StarCase{"Four", {4}, 4, true}, StarCase{"Three", {3}, 3, false},
                                           StarCase{"FiveThenTwo", {5, 2}, 5, false},
                                           StarCase{"TwoThenFive", {2, 5}, 5, true}),
                         [](const ::testing::TestParamInfo<StarCase>& info) { return info.param.name; });

TEST_F(RateShare, ReopeningTheRatePageClearsTheStars) {
    Start();
    RatePage::instance->Open();
    RatePage::instance->StarClick(5);
    RatePage::instance->Close();
    // Reopens through the manager instead of Open(), so this route must clear the page too.
    // Neither button shows until a star is picked.
    run->manager->ShowRatePopUp();

    EXPECT_TRUE(Shown("RatePage"));
    EXPECT_EQ(FilledStars(), 0);
    EXPECT_FALSE(Shown("RatePage/PopUp/Rate"));
    EXPECT_FALSE(Shown("RatePage/PopUp/ThankYou"));
}

TEST_F(RateShare, ThankingRatesWithoutCoinsAndDisablesTheRateButtonForGood) {
    // Rate coins are set to 50 so that a gain of 0 means the thank-you pays nothing, not that
    // there was nothing to pay.
    Start(50);
    engine::Button& button = RateButton();
    ASSERT_TRUE(button.Press());
    ASSERT_TRUE(Shown("RatePage"));
    RatePage::instance->StarClick(2);
    RatePage::instance->ThankYouClick();
    // Three seconds is past the two-second delay of a paid rating, so a late payment would be
    // seen.
    run->RunUntil(run->Now() + 3);

    EXPECT_EQ(progress::Get(store, progress::IsRated), progress::True);
    EXPECT_FALSE(Shown("RatePage"));
    EXPECT_TRUE(run->app.openedUrls.empty());
    EXPECT_EQ(CoinsGained(), 0);
    EXPECT_FALSE(button.Pressable());

    // A second launch over the same saved data: the new button must read IsRated and start out
    // disabled.
    Start(50);
    EXPECT_FALSE(RateButton().Pressable());
}

struct PayCase {
    const char* name;
    int coins;
};

class RatePays : public RateShare, public ::testing::WithParamInterface<PayCase> {};

// The payment is bracketed: nothing at 1.75 seconds after the click, the full sum at 2.25. The
// rating itself is saved at once, before any time passes.
TEST_P(RatePays, RatingOpensTheStorePageAndPaysRateCoinsTwoSecondsLater) {
    Start(GetParam().coins);
    RatePage::instance->Open();
    RatePage::instance->StarClick(5);
    RatePage::instance->RateClick();
    const double pressed = run->Now();

    EXPECT_EQ(progress::Get(store, progress::IsRated), progress::True);
    EXPECT_EQ(run->app.openedUrls, std::vector<std::string>{"market://details?id=com.commando.game"});
    run->RunUntil(pressed + 1.75);
    EXPECT_EQ(CoinsGained(), 0);
    run->RunUntil(pressed + 2.25);
    EXPECT_EQ(CoinsGained(), GetParam().coins);
}

class SharePays : public RateShare, public ::testing::WithParamInterface<PayCase> {};

TEST_P(SharePays, SharingIsSavedAndPaysShareCoinsTwoSecondsLater) {
    // Rate coins stay 0, so a payment taken from the wrong setting would show up in the "Coins"
    // case.
    Start(0, GetParam().coins);
    run->manager->ShowSharePopUp();
    ASSERT_TRUE(Shown("SharePage"));
    SharePage::instance->ShareClick();
    run->RunUntil(run->Now() + 2.25);

    EXPECT_EQ(progress::Get(store, progress::IsFBShared), progress::True);
    EXPECT_FALSE(Shown("SharePage"));
    EXPECT_EQ(CoinsGained(), GetParam().coins);
}

// Shared by both suites. The zero case checks that the rest of the flow works with no reward
// configured.
const auto kPays = ::testing::Values(PayCase{"NoCoins", 0}, PayCase{"Coins", 40});
const auto kPayName = [](const ::testing::TestParamInfo<PayCase>& info) {
    return std::string(info.param.name);
};
INSTANTIATE_TEST_SUITE_P(RatePageCoins, RatePays, kPays, kPayName);
INSTANTIATE_TEST_SUITE_P(SharePageCoins, SharePays, kPays, kPayName);

}  // namespace
}  // namespace adstest
