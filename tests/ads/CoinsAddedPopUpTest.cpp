/*
 * Opens the coins popup directly and checks its texts, its timed entrance and the extra video it
 * offers. Texts and starting positions are set as soon as it opens, while the movement needs
 * frames to run. The extra video goes through the manager and the raised ironSource events, then
 * comes back as a payment that also closes the popup.
 */
#include <string>

#include "AdsFixture.h"
#include "progress/Keys.h"

namespace adstest {
namespace {

class CoinsAddedPopUpTest : public AdsTest {
protected:
    CoinsAddedPopUpTest() { StartRun(); }
    CoinsAddedPopUp& popup() { return *run->popup; }
    bool Shown() const { return run->popup->gameObject().activeSelf(); }
};

// The instance is already set while the object is inactive, so callers can open the popup without
// it ever having been shown.
TEST_F(CoinsAddedPopUpTest, HiddenFromCreation) {
    EXPECT_EQ(CoinsAddedPopUp::instance, &popup());
    EXPECT_FALSE(Shown());
}

struct TextCase {
    const char* name;
    Thanks type;
    const char* desc;
};

class CoinsAddedPopUpTexts : public CoinsAddedPopUpTest, public ::testing::WithParamInterface<TextCase> {};

// The scene's own text stands for the welcome gift, which the popup never thanks for itself.
TEST_P(CoinsAddedPopUpTexts, ThanksByRewardAndNamesTheCoins) {
    const TextCase& c = GetParam();
    popup().Open(500, c.type);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(run->desc->text, c.desc);
    EXPECT_EQ(run->rewardDesc->text, "Your reward 500 Coins");
}

// Notification and Other blank the description, whereas WelcomeGift leaves the text that was there
// before.
INSTANTIATE_TEST_SUITE_P(CoinsAddedCases, CoinsAddedPopUpTexts,
                         ::testing::Values(TextCase{"WatchVideo", Thanks::WatchVideo,
                                                    "Thank you for Watching!"},
                                           TextCase{"Sharing", Thanks::Sharing, "Thank you for Sharing!"},
                                           TextCase{"Rating", Thanks::Rating, "Thank you for Rating!"},
                                           TextCase{"Notification", Thanks::Notification, ""},
                                           TextCase{"Other", Thanks::Other, ""},
                                           TextCase{"WelcomeGift", Thanks::WelcomeGift, "Welcome!"}),
                         [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

TEST_F(CoinsAddedPopUpTest, ThePanelSlidesInAndTheCloseButtonGrowsLate) {
    // Panel and button start from values that Open has to replace, so the checks right after it
    // prove a reset and not a lucky default.
    run->popupPanel->transform().SetLocalPosition({30, -40, 0});
    run->closeButton->transform().SetLocalScale({0.3f, 0.3f, 1});
    const double opened = run->Now();
    popup().Open(10, Thanks::Sharing);

    EXPECT_EQ(run->popupPanel->transform().localPosition().y, 1000);
    EXPECT_EQ(run->popupPanel->transform().localPosition().x, 0);
    EXPECT_EQ(run->closeButton->transform().localScale().x, 0);
    // The panel has covered its 1000 units half a second after opening. The button is still at
    // zero after 2.5 seconds and at full size by 3.25.
    run->RunUntil(opened + 0.5);
    EXPECT_EQ(run->popupPanel->transform().localPosition().y, 0);
    run->RunUntil(opened + 2.5);
    EXPECT_EQ(run->closeButton->transform().localScale().x, 0);
    run->RunUntil(opened + 3.25);
    EXPECT_EQ(run->closeButton->transform().localScale().x, 1);
    EXPECT_EQ(run->closeButton->transform().localScale().y, 1);
}

TEST_F(CoinsAddedPopUpTest, CloseHides) {
    popup().Open(10, Thanks::Sharing);
    popup().Close();
    EXPECT_FALSE(Shown());
}

// ---------------------------------------------------------------- the extra video

class CoinsAddedExtraVideo : public CoinsAddedPopUpTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CoinsAddedExtraVideo, AWatchedExtraVideoPaysAndClosesWithoutASecondPopup) {
    const bool watched = GetParam();
    run->ironSource.videoAvailable = true;
    run->manager->RotationVideoAdsList = {1};
    run->manager->SetInitialAdIndex();
    popup().Open(500, Thanks::WatchVideo);
    // The balance is set just before the click, so the result shows the extra payment alone: 1000
    // becomes 1050 if watched and stays 1000 if not.
    progress::Set(store, progress::TotalMoney, 1000);

    popup().WatchVideoClick();
    run->ironSource.onRewardedVideoAdOpened.Raise();
    if (watched) run->ironSource.onRewardedVideoAdRewarded.Raise({"DefaultRewardedVideo", "Coins", 1});
    run->ironSource.onRewardedVideoAdClosed.Raise();

    EXPECT_EQ(progress::Get(store, progress::TotalMoney), watched ? 1050 : 1000);
    EXPECT_EQ(Shown(), !watched);
    // The text still names the first 500 coins, which shows that the extra payment did not open
    // the popup again with its own amount.
    EXPECT_EQ(run->rewardDesc->text, "Your reward 500 Coins");
    // The two toasts differ only in the capital C, so the search has to be exact. Find gives a
    // position, or -1 for no match, which lets the order be checked as well.
    const int first = sink.Find("ads: toast: 50 coins added successfully");
    const int second = sink.Find("ads: toast: 50 Coins added successfully");
    if (watched) {
        ASSERT_GE(first, 0);
        EXPECT_GT(second, first);
    } else {
        EXPECT_EQ(first, -1);
        EXPECT_EQ(second, -1);
    }
}

// Bool() runs the test with false and true.
INSTANTIATE_TEST_SUITE_P(CoinsAddedCases, CoinsAddedExtraVideo, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Watched" : "ClosedEarly";
                         });

}  // namespace
}  // namespace adstest
