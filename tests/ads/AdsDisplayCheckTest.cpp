/*
 * Presses the buttons of the ad check page and compares the log lines, the calls made to the fake
 * networks and the coins paid. The fixture loads the page on top of a started game, so the boot
 * scene's adapter stays alive and hears some of the same events as the page. The tests set a
 * network's readiness, press a button, then raise the ad's events by hand. A reward must reach the
 * saved balance exactly once, whichever of the two listeners handles it.
 */
#include <string>
#include <vector>

#include "BootFixture.h"
#include "ads/AdsDisplayCheck.h"

namespace boottest {
namespace {

class AdsDisplayCheckTest : public BootTest {
protected:
    AdsDisplayCheckTest() {
        StartLaterRun();
        run->world.LoadScene("AdsCheckPage");
        run->Frames(2);
        // Drops the calls made while the game and the page were starting, so a test sees only what
        // its own buttons cause.
        run->log.Clear();
    }
    // The button must exist under Canvas in the current scene. The result of the press is returned
    // so that tests can assert it was accepted.
    bool Press(const std::string& button) {
        return run->world.Find("Canvas/" + button)->GetComponent<engine::Button>()->Press();
    }
    // What a finished video pays is held by the manager, so this has to run before the video's
    // events are raised.
    void PayVideosInCoins(int coins) {
        AdManager::instance->VideoRewardType = AdManager::RewardType::Coins;
        AdManager::instance->VideoRewardCoins = coins;
    }
};

struct NotReadyCase {
    const char* button;
    // Matched exactly as the page logs it, spelling and trailing space included.
    const char* logged;  // the button's own line, first
    const char* toast;
    const char* ownShow = "";  // the show the network itself was asked for, when it is asked without a check
};

class AdsDisplayCheckNotReady : public AdsDisplayCheckTest,
                                public ::testing::WithParamInterface<NotReadyCase> {};

// Every other network is ready, so a fallback would have had something to show.
TEST_P(AdsDisplayCheckNotReady, AShowTriesItsOwnNetworkOnlyAndNamesItInAToast) {
    const NotReadyCase& c = GetParam();
    const std::string button = c.button;
    run->ironSource.interstitialReady = button != "IronSourceInterstitialShow";
    run->ironSource.videoAvailable = button != "IronSourceRewardedShow";
    run->admob.video.loaded = button != "AdmobRewardedShow";
    run->unity.ready = button != "UnityInterstitialShow";
    // A fake interstitial exists only once one has been created, so Load is pressed before last()
    // is marked as loaded. In the AdMob interstitial case this is skipped, which leaves that
    // network with nothing to show.
    if (button != "AdmobInterstitialShow") {
        ASSERT_TRUE(Press("AdmobInterstitialLoad"));
        run->admob.last().loaded = true;
    }
    run->log.Clear();

    ASSERT_TRUE(Press(c.button));
    // This button asks Unity Ads without checking readiness, so the failure has to arrive as the
    // result of a show that was started.
    if (button == "UnityRewardedShow") run->unity.End(ads::ShowResult::Failed);

    const int pressed = sink.Find(c.logged);
    // Find gives a negative number for a missing line, which must be ruled out before the cast.
    // The toast is then searched for from the button's own line onwards, so an earlier one cannot
    // satisfy the check.
    ASSERT_GE(pressed, 0);
    EXPECT_GE(sink.Find(c.toast, static_cast<size_t>(pressed)), 0) << c.toast;
    std::vector<std::string> shows;
    for (const std::string& call : run->log.calls) {
        if (call.find(" show") != std::string::npos) shows.push_back(call);
    }
    // Expects an exact list: a fallback to any of the ready networks would add an entry and fail
    // the case.
    EXPECT_EQ(shows, *c.ownShow ? std::vector<std::string>{c.ownShow} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    AdsDisplayCases, AdsDisplayCheckNotReady,
    ::testing::Values(NotReadyCase{"AdmobInterstitialShow", "---- AdmobInterstitialShow",
                                   "Admob ad not ready to display"},
                      NotReadyCase{"IronSourceInterstitialShow", "---- IronSourceInterstitialShow",
                                   "Ironsource ad not ready to display"},
                      NotReadyCase{"UnityInterstitialShow", "---- UnityInterstitalShow", "Unity Ads Failed"},
                      NotReadyCase{"AdmobRewardedShow", "---- AdmobRewardedShow",
                                   "---------Admob Video not ready to display"},
                      NotReadyCase{"IronSourceRewardedShow", "---- IronSourceRewardedShow",
                                   "IronSource Video not ready to display"},
                      NotReadyCase{"UnityRewardedShow", "----UnityRewardedShow ",
                                   "Unity Video Failed to display", "unity show rewardedVideo"}),
    [](const ::testing::TestParamInfo<NotReadyCase>& info) { return info.param.button; });

TEST_F(AdsDisplayCheckTest, TheLoadButtonsAskTheirNetworks) {
    ASSERT_TRUE(Press("AdmobInterstitialLoad"));
    ASSERT_TRUE(Press("IronSourceInterstitialLoad"));
    ASSERT_TRUE(Press("IronSourceValidate"));
    // The order matters: the AdMob button creates a new interstitial and then loads it, while
    // ironSource gets a single load call.
    EXPECT_EQ(run->log.calls,
              (std::vector<std::string>{"admob interstitial create", "admob interstitial load",
                                        "ironsource interstitial load", "ironsource validate"}));
    EXPECT_TRUE(sink.Contains("---- AdmobInterstitalLoad"));
    EXPECT_TRUE(sink.Contains("---- IronSourceValidate"));
}

// The boot scene's adapter hears the same AdMob video and pays for it; the page's copy must not pay again.
TEST_F(AdsDisplayCheckTest, AWatchedAdmobVideoPaysOnce) {
    PayVideosInCoins(40);
    run->admob.video.loaded = true;
    ASSERT_TRUE(Press("AdmobRewardedShow"));
    run->admob.video.onAdOpening.Raise();
    // The network's own amount of 10 must be ignored. The balance has to be the 40 set in the
    // manager, and a second payment by the page would make it 80.
    run->admob.video.onAdRewarded.Raise({"coins", 10});
    run->admob.video.onAdClosed.Raise();
    EXPECT_EQ(progress::Get(store, progress::TotalMoney), 40);
    EXPECT_EQ(run->log.calls[0], "admob video show");
}

// Only the page hears the result of its own Unity Ads show, so it reports it itself.
TEST_F(AdsDisplayCheckTest, AWatchedUnityVideoPaysOnce) {
    PayVideosInCoins(40);
    ASSERT_TRUE(Press("UnityRewardedShow"));
    ASSERT_TRUE(sink.Contains("----UnityRewardedShow "));
    // Runs the callback that the page passed to Show, so the payment and the cleared request flag
    // are both in place when this returns.
    run->unity.End(ads::ShowResult::Finished);
    EXPECT_EQ(progress::Get(store, progress::TotalMoney), 40);
    EXPECT_FALSE(AdsDisplayCheck::instance->IsRewardVideoRequested);
}

// The kit's sample menu is not in this game; Back leads to the game's menu.
TEST_F(AdsDisplayCheckTest, BackLeadsToTheMenu) {
    ASSERT_TRUE(Press("Back"));
    // The scene change is complete only after a frame. The page is then gone and must have cleared
    // its static instance, or later code would reach a destroyed object.
    run->Frames(1);
    EXPECT_EQ(run->Scene(), "Menu");
    EXPECT_EQ(AdsDisplayCheck::instance, nullptr);
}

}  // namespace
}  // namespace boottest
