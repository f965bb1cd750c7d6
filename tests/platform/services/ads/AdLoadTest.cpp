/*
 * Checks when an advertisement becomes ready on each simulated network, and what the game is told
 * on the way. A test starts loads on an AdRig, moves time with Run, then asks the network whether
 * it is ready and compares the rig's journal, which gathers the networks' events in order. The
 * first two tests go through a table of formats; the others take up one rule each: no connection,
 * destruction, repeated loads, pausing and network tracking.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AdRig.h"

namespace {

using adstest::AdRig;
using adstest::Journal;

// One format of one network: how the game asks for it and how it asks whether it came.
struct Format {
    // Not only a label: the test without fill searches it for "interstitial" or "default" to
    // choose the knob, so a new wording can change what is switched off.
    std::string name;
    std::function<void(AdRig&)> load;
    // Asked after load, because the AdMob interstitial it looks at is made there.
    std::function<bool(AdRig&)> ready;
};

// The order matters: the tests pair each format with the entry of the same index in their own
// lists of expected journals.
std::vector<Format> Formats() {
    return {
        {"AdMob interstitial", [](AdRig& r) { r.MakeInterstitial()->LoadAd({}); },
         [](AdRig& r) { return r.interstitial->IsLoaded(); }},
        {"AdMob rewarded video", [](AdRig& r) { r.LoadAdMobVideo(); },
         [](AdRig& r) { return r.admob.rewardBasedVideo().IsLoaded(); }},
        {"Unity Ads default placement", [](AdRig& r) { r.InitUnity(); },
         [](AdRig& r) { return r.unity.IsReady(); }},
        {"Unity Ads rewarded placement", [](AdRig& r) { r.InitUnity(); },
         [](AdRig& r) { return r.unity.IsReady("rewardedVideo"); }},
        {"ironSource interstitial",
         [](AdRig& r) {
             // The interstitial needs a load call after initialisation; the rewarded video below
             // starts loading from initialisation alone.
             r.InitIronSource(ads::IronSourceAdUnit::Interstitial);
             r.ironSource.LoadInterstitial();
         },
         [](AdRig& r) { return r.ironSource.IsInterstitialReady(); }},
        {"ironSource rewarded video",
         [](AdRig& r) { r.InitIronSource(ads::IronSourceAdUnit::RewardedVideo); },
         [](AdRig& r) { return r.ironSource.IsRewardedVideoAvailable(); }},
    };
}

TEST(AdNetworkLoad, EachFormatIsReadyOnceTheLatencyHasPassed) {
    // The two empty journals are Unity's: its placements become ready without an event, so the
    // game has to ask.
    const std::vector<Journal> told = {
        {"admob interstitial loaded"},     {"admob video loaded"},        {}, {},
        {"ironsource interstitial ready"}, {"ironsource video available"}};
    std::vector<Format> formats = Formats();
    for (size_t i = 0; i < formats.size(); ++i) {
        SCOPED_TRACE(formats[i].name);
        AdRig rig;
        rig.KnobEverywhere("latency", "2");
        formats[i].load(rig);
        // 1.75 s falls short of the latency of 2; the next 0.25 s reaches it exactly, which is
        // enough.
        rig.Run(1.75);
        EXPECT_FALSE(formats[i].ready(rig));
        EXPECT_EQ(rig.journal, Journal{});
        rig.Run(0.25);
        EXPECT_TRUE(formats[i].ready(rig));
        EXPECT_EQ(rig.journal, told[i]);
    }
}

TEST(AdNetworkLoad, WithoutFillNothingBecomesReadyAndTheGameIsToldWhy) {
    // Unity's two formats and ironSource's rewarded video get no fill without a word, so only
    // their readiness shows it.
    const std::vector<Journal> told = {{"admob interstitial failed No fill"},
                                       {"admob video failed No fill"},
                                       {},
                                       {},
                                       {"ironsource interstitial load failed 509 No fill"},
                                       {}};
    std::vector<Format> formats = Formats();
    for (size_t i = 0; i < formats.size(); ++i) {
        SCOPED_TRACE(formats[i].name);
        AdRig rig;
        // Each format is refused by its own knob, the other one stays on.
        bool interstitial = formats[i].name.find("interstitial") != std::string::npos ||
                            formats[i].name.find("default") != std::string::npos;
        // "Unity Ads default placement" contains "default" and is refused by interstitial_fill;
        // "Unity Ads rewarded placement" contains neither word and is refused by video_fill.
        rig.KnobEverywhere(interstitial ? "interstitial_fill" : "video_fill", "off");
        formats[i].load(rig);
        rig.Run(1);
        EXPECT_FALSE(formats[i].ready(rig));
        EXPECT_EQ(rig.journal, told[i]);
    }
}

TEST(AdNetworkLoad, OfflineLoadsFailWithTheNetworksMessage) {
    AdRig rig;
    // Set before the loads begin. AdMob passes on the bare message, while ironSource puts a code
    // before it, 520 here against 509 for no fill.
    rig.app.reachability = engine::NetworkReachability::NotReachable;
    rig.MakeInterstitial()->LoadAd({});
    rig.InitIronSource(ads::IronSourceAdUnit::Interstitial);
    rig.ironSource.LoadInterstitial();
    rig.Run(1);
    EXPECT_EQ(rig.journal, (Journal{"admob interstitial failed No internet connection",
                                    "ironsource interstitial load failed 520 No internet connection"}));
}

TEST(AdNetworkLoad, ADestroyedAdMobInterstitialTellsNothingMore) {
    AdRig rig;
    rig.MakeInterstitial()->LoadAd({});
    rig.Run(0.5);
    // Destroyed halfway through the default latency of a second. The run goes on to 1.5 s, past
    // the moment the load would have been reported, and the object can still be asked.
    rig.interstitial->Destroy();
    rig.Run(1);
    EXPECT_FALSE(rig.interstitial->IsLoaded());
    EXPECT_EQ(rig.journal, Journal{});
}

TEST(AdNetworkLoad, AnInterstitialLoadsOnceWhileTheAdMobVideoLoadsAgainAfterAFailure) {
    AdRig rig;
    rig.KnobEverywhere("fill", "off");
    rig.MakeInterstitial()->LoadAd({});
    rig.LoadAdMobVideo();
    rig.Run(1);
    rig.KnobEverywhere("fill", "on");
    // The same object as before, not a new one from MakeInterstitial. Its second load stays silent
    // even with fill back on, so the journal ends with three entries, not four.
    rig.interstitial->LoadAd({});
    rig.LoadAdMobVideo();
    rig.Run(1);
    EXPECT_FALSE(rig.interstitial->IsLoaded());
    EXPECT_TRUE(rig.admob.rewardBasedVideo().IsLoaded());
    EXPECT_EQ(rig.journal, (Journal{"admob interstitial failed No fill", "admob video failed No fill",
                                    "admob video loaded"}));
}

// ironSource asks again by itself every few seconds while there is no fill.
TEST(AdNetworkLoad, IronSourceKeepsLoadingRewardedVideosByItself) {
    AdRig rig;
    ASSERT_EQ(rig.Knob("ironsource", "video_fill", "off"), "");
    rig.InitIronSource(ads::IronSourceAdUnit::RewardedVideo);
    rig.Run(1 + ads::kRetrySeconds);
    ASSERT_EQ(rig.Knob("ironsource", "video_fill", "on"), "");
    // Turning the knob on brings no video by itself; time has to pass. The test makes no further
    // load call, and one more kRetrySeconds is enough.
    EXPECT_FALSE(rig.ironSource.IsRewardedVideoAvailable());
    rig.Run(ads::kRetrySeconds);
    EXPECT_TRUE(rig.ironSource.IsRewardedVideoAvailable());
    // The attempts that found no fill left nothing in the journal.
    EXPECT_EQ(rig.journal, Journal{"ironsource video available"});
}

TEST(AdNetworkLoad, IronSourceLoadsStandStillWhileTheApplicationIsPaused) {
    AdRig rig;
    rig.InitIronSource(ads::IronSourceAdUnit::RewardedVideo);
    rig.ironSource.OnApplicationPause(true);
    rig.Run(3);
    EXPECT_FALSE(rig.ironSource.IsRewardedVideoAvailable());
    rig.ironSource.OnApplicationPause(false);
    // A quarter second is enough although a load takes a whole one: the 3 s spent paused count
    // towards it, and only the result waits for the application to resume.
    rig.Run(0.25);
    EXPECT_TRUE(rig.ironSource.IsRewardedVideoAvailable());
}

TEST(AdNetworkLoad, WithNetworkTrackingIronSourceFollowsTheConnection) {
    for (bool track : {false, true}) {
        SCOPED_TRACE(track ? "tracking" : "not tracking");
        AdRig rig;
        rig.InitIronSource(ads::IronSourceAdUnit::RewardedVideo);
        rig.ironSource.ShouldTrackNetworkState(track);
        rig.Run(1);
        rig.app.reachability = engine::NetworkReachability::NotReachable;
        rig.Run(0.25);
        // Without tracking, a video already loaded stays available when the connection goes; with
        // tracking it is withdrawn within this quarter second.
        EXPECT_EQ(rig.ironSource.IsRewardedVideoAvailable(), !track);
        rig.app.reachability = engine::NetworkReachability::ReachableViaCarrierDataNetwork;
        rig.Run(1.25);  // noticed at the first tick, loaded a second later
        EXPECT_TRUE(rig.ironSource.IsRewardedVideoAvailable());
        // With tracking the video comes at 1 s, is gone by 1.25 s and is back by 2.5 s. Without it
        // the first event is the only one.
        const Journal told = track ? Journal{"ironsource video available", "ironsource video gone",
                                             "ironsource video available"}
                                   : Journal{"ironsource video available"};
        EXPECT_EQ(rig.journal, told);
    }
}

}  // namespace
