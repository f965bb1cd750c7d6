/*
 * Sets the advertising networks' knobs by service, knob and value, all given as text, and checks
 * both the answer and what the networks do afterwards. The first three tests work on an AdRig,
 * whose Run moves the time on; the last goes through a whole Game, where Frame does. A refused
 * setting is answered with the text of its problem, which is compared word for word.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AdRig.h"
#include "app/Game.h"

namespace {

using adstest::AdRig;
using adstest::Journal;

TEST(AdNetworkKnobs, ABadKnobOrValueIsRefusedAndChangesNothing) {
    struct Case {
        std::string service, knob, value, problem;
    };
    // On and off must be in lower case and a number must take up the whole value, so 'ON' and '3s'
    // are refused, as is 'nan'. A knob belongs to its service: unity has supported, admob does
    // not. Close is refused while there is nothing to close.
    const std::vector<Case> cases = {
        {"admob", "fill", "maybe", "fill takes on or off, not 'maybe'"},
        {"admob", "video_fill", "ON", "video_fill takes on or off, not 'ON'"},
        {"unity", "latency", "-1", "latency takes seconds, a number 0 or more, not '-1'"},
        {"unity", "watch", "3s", "watch takes seconds, a number 0 or more, not '3s'"},
        {"ironsource", "interstitial_watch", "nan",
         "interstitial_watch takes seconds, a number 0 or more, not 'nan'"},
        {"ironsource", "volume", "1", "ironsource has no knob 'volume'"},
        {"admob", "supported", "off", "admob has no knob 'supported'"},
        {"unity", "supported", "no", "supported takes on or off, not 'no'"},
        {"ironsource", "close", "now", "no ironSource advertisement is on screen"},
    };
    // One rig takes all the bad settings, so a fill or latency that stuck would show in the loads
    // after the loop.
    AdRig rig;
    for (const Case& c : cases) {
        EXPECT_EQ(rig.Knob(c.service, c.knob, c.value), c.problem) << c.service << " " << c.knob;
    }
    // Still the defaults: everything loads within a second and fills.
    rig.LoadEverything();
    EXPECT_TRUE(rig.interstitial->IsLoaded());
    EXPECT_TRUE(rig.unity.IsReady("rewardedVideo"));
    EXPECT_TRUE(rig.ironSource.IsInterstitialReady());
}

TEST(AdNetworkKnobs, CloseEndsOnlyTheAdvertisementOfItsOwnNetwork) {
    AdRig rig;
    rig.LoadEverything();
    rig.ironSource.ShowInterstitial();
    rig.Run(0.25);
    // The advertisement on screen is ironSource's, so closing AdMob's is refused and leaves it
    // running.
    EXPECT_EQ(rig.Knob("admob", "close", "now"), "no AdMob advertisement is on screen");
    EXPECT_TRUE(rig.AdShown());
    EXPECT_EQ(rig.Knob("ironsource", "close", "now"), "");
    rig.Run(0.25);
    EXPECT_FALSE(rig.AdShown());
}

TEST(AdNetworkKnobs, UnityUnsupportedStaysUninitialised) {
    AdRig rig;
    ASSERT_EQ(rig.Knob("unity", "supported", "off"), "");
    // The knob works at once, before any time has run; the two seconds after InitUnity would
    // otherwise be enough for a load.
    EXPECT_FALSE(rig.unity.isSupported());
    rig.InitUnity();
    rig.Run(2);
    EXPECT_FALSE(rig.unity.IsReady("rewardedVideo"));
}

// The game owns the networks, registers their knobs and gives them real time.
TEST(AdNetworkKnobs, TheGameRegistersEveryNetworkAndTicksThem) {
    // Switched back on by the last line of the test. The checks between are EXPECTs, which do not
    // return early, so that line is reached after a failed check too.
    engine::Log::SetStderrEnabled(false);
    Game game(std::make_unique<prefs::MemoryStore>(), std::make_unique<engine::ScriptedApplication>());
    EXPECT_EQ(game.knobs().Set("admob", "latency", "0.5"), "");
    EXPECT_EQ(game.knobs().Set("unity", "fill", "off"), "");
    EXPECT_EQ(game.knobs().Set("ironsource", "fill", "sometimes"), "fill takes on or off, not 'sometimes'");

    Journal journal;
    ads::RewardBasedVideoAd& video = game.adNetworks().admob().rewardBasedVideo();
    video.onAdFailedToLoad.Subscribe([&](std::string message) { journal.push_back(message); });
    video.onAdLoaded.Subscribe([&] { journal.push_back("loaded"); });
    // Asked before Initialize, this load fails; the same call after it succeeds. With latency at
    // 0.5, the first frame of 0.25 s shows only the failure and the second completes the load.
    video.LoadAd({}, "unit");
    game.adNetworks().admob().Initialize("app");
    video.LoadAd({}, "unit");
    game.Frame(0.25f);
    EXPECT_EQ(journal, Journal{"Mobile Ads is not initialised"});
    game.Frame(0.25f);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(journal, (Journal{"Mobile Ads is not initialised", "loaded"}));
    engine::Log::SetStderrEnabled(true);
}

}  // namespace
