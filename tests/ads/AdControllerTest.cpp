/*
 * Drives the ad adapter against fake network clients and checks which client is asked, in what
 * order, and which video outcomes reach AdManager. A test brings up a run through the fixture,
 * puts the fakes into a state, clears the shared call log, then calls an adapter operation or
 * raises a client event and compares the log exactly. The fakes finish nothing by themselves here:
 * the test sets a ready flag, raises an event or ends a Unity Ads show, so the order of those
 * lines is the scenario. Fallback rules are kept as rows of parameterised suites, one row per
 * combination of ready networks.
 */
#include <optional>
#include <string>
#include <vector>

#include "AdsFixture.h"

namespace adstest {
namespace {

using Strings = std::vector<std::string>;

class AdControllerTest : public AdsTest {
protected:
    // Starts a default run on first use and returns the same one afterwards. A test that needs its
    // own set-up must therefore call StartRun with a callback before it touches game() or
    // adapter().
    AdsRun& game() { return run ? *run : StartRun(); }
    AdController& adapter() { return *game().controller; }
    // An AdMob interstitial requested and loaded, as a page's load leaves it.
    void AdmobInterstitialLoaded() {
        // The request has to come first: it creates the fake that last() then returns. Both the
        // create and the load go into the call log, so callers that compare the log clear it after
        // this.
        adapter().RequestAdmobInterstitial();
        game().admob.last().loaded = true;
    }
    // Every video outcome reported to AdManager, in order.
    std::vector<bool>& Outcomes() {
        // The callback is installed again from inside itself after each outcome is recorded.
        // Calling Outcomes() again does not clear the vector, and the reference it returns is to
        // the fixture's member, so a test can take it before the events and read it after them.
        game().manager->RewardSuccessEvent = [this](bool rewarded) {
            outcomes.push_back(rewarded);
            Outcomes();  // one callback per outcome, so keep listening
        };
        return outcomes;
    }
    std::vector<bool> outcomes;
};

// ---------------------------------------------------------------- set-up

TEST_F(AdControllerTest, StartInitialisesEveryNetwork) {
    AdsRun& g = game();
    EXPECT_EQ(g.admob.initializedWith, "admob-app");
    EXPECT_EQ(g.unity.initializedWith, "unity-game");
    // The comparison is ordered: the video unit is initialised before the interstitial one, each
    // exactly once.
    EXPECT_EQ(g.ironSource.inits, (Strings{"c0de5eed video", "c0de5eed interstitial"}));
    EXPECT_TRUE(g.ironSource.tracking);
    // The adapter holds the client's own video object rather than one of its own, which is why
    // other tests can set its state and raise its events through game().admob.video.
    EXPECT_EQ(adapter().AdmobRewardBasedVideo, &g.admob.video);
}

TEST_F(AdControllerTest, UnityAdsIsLeftAloneWhereTheDeviceCannotPlayIt) {
    // Support has to be switched off in the StartRun callback, because Unity Ads is already
    // initialised by the time a default StartRun returns, as the test above relies on.
    AdsRun& g = StartRun([](AdsRun& r) { r.unity.supported = false; });
    EXPECT_EQ(g.unity.initializedWith, "");
}

TEST_F(AdControllerTest, PauseReachesIronSource) {
    // Drops whatever set-up logged, so the exact comparison below covers the two pause messages
    // alone.
    game().log.Clear();
    game().world.SendApplicationPause(true);
    game().world.SendApplicationPause(false);
    EXPECT_EQ(game().log.calls, (Strings{"ironsource paused", "ironsource resumed"}));
    EXPECT_TRUE(sink.Contains("----------- OnApplicationPause isPaused=true"));
}

TEST_F(AdControllerTest, ValidateIntegrationLogsAndAsksIronSource) {
    game().log.Clear();
    adapter().ValidateIntegration();
    EXPECT_EQ(game().log.calls, Strings{"ironsource validate"});
    EXPECT_TRUE(sink.Contains("---- IronSource Validate Integration"));
}

// The clients outlive the world; their events must not reach a destroyed adapter.
TEST_F(AdControllerTest, EventsAfterTheAdapterIsGoneDoNothing) {
    std::vector<bool>& seen = Outcomes();
    AdmobInterstitialLoaded();
    // Takes its own handle while the adapter still exists; adapter() cannot be used to reach the
    // interstitial once the component is destroyed.
    auto interstitial = game().admob.interstitials.back();
    game().world.Destroy(adapter());
    // The destruction gets one frame to take effect, and the cleared instance pointer confirms it
    // before any event is raised.
    game().Frames(1);
    ASSERT_EQ(AdController::instance, nullptr);

    game().admob.video.onAdClosed.Raise();
    game().ironSource.onRewardedVideoAdClosed.Raise();
    interstitial->onAdClosed.Raise();

    // Both checks look for traces of a handler that still ran: a video close would have reported
    // an outcome, and an interstitial close would have destroyed the ad, as
    // AFailedOrClosedOneMakesWayForTheNext shows.
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(interstitial->destroyed);
}

// ---------------------------------------------------------------- interstitial loads

TEST_F(AdControllerTest, ASecondAdmobRequestWhileTheFirstLoadsDoesNothing) {
    game().log.Clear();
    adapter().RequestAdmobInterstitial();
    adapter().RequestAdmobInterstitial();
    // One create and one load for two requests: the second is refused although the first has not
    // finished loading, so it cannot replace an ad that is still on its way.
    EXPECT_EQ(game().log.calls, (Strings{"admob interstitial create", "admob interstitial load"}));
    EXPECT_TRUE(sink.Contains("------ Admob Ad Ready Already(interstitial) so returning"));
}

struct DropCase {
    const char* name;
    bool failed;  // failed to load; otherwise shown and closed
    const char* log;
};

class AdControllerInterstitialDrop : public AdControllerTest,
                                     public ::testing::WithParamInterface<DropCase> {};

TEST_P(AdControllerInterstitialDrop, AFailedOrClosedOneMakesWayForTheNext) {
    const DropCase& c = GetParam();
    adapter().RequestAdmobInterstitial();
    // The reference stays usable after the adapter has moved on to the next ad, because the fake
    // client keeps every interstitial it created. That is what lets the test read first.destroyed
    // and count two objects at the end.
    FakeInterstitial& first = game().admob.last();

    if (c.failed) {
        first.onAdFailedToLoad.Raise("No fill");
    } else {
        first.loaded = true;
        adapter().ShowAdmobInterstitial();
        first.onAdClosed.Raise();
    }
    adapter().RequestAdmobInterstitial();

    // Dropping the old ad takes two things: destroying it and letting go of it. If the adapter
    // kept the old one, the second request would be refused as in the test above and the count
    // would stay at 1.
    EXPECT_TRUE(first.destroyed);
    EXPECT_EQ(game().admob.interstitials.size(), 2u);
    EXPECT_EQ(adapter().AdmobInterstitial, game().admob.interstitials.back());
    EXPECT_TRUE(sink.Contains(c.log));
}

// The last argument turns each row's name into the test name suffix. GoogleTest requires these to
// be unique within the suite and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    AdControllerCases, AdControllerInterstitialDrop,
    ::testing::Values(DropCase{"Failed", true,
                               "------- Admob HandleFailedToReceiveAd event received with message: No fill"},
                      DropCase{"Closed", false, "-------- Admob HandleAdClosed event received"}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return info.param.name; });

TEST_F(AdControllerTest, IronSourceLoadsOnlyWhenItHasNoneReady) {
    game().log.Clear();
    adapter().LoadIronSourceInterstitial();
    // Readiness is the only thing that changes between the two calls, so the single logged load
    // belongs to the first one.
    game().ironSource.interstitialReady = true;
    adapter().LoadIronSourceInterstitial();
    EXPECT_EQ(game().log.calls, Strings{"ironsource interstitial load"});
}

// ---------------------------------------------------------------- interstitial fallbacks

enum class Op { Admob, IronSource, Unity };

// One starting state and its expected result. The list in shown is the whole call log after the
// operation, so an empty list means that no network was asked at all.
struct InterstitialCase {
    const char* name;
    Op op;
    bool admob, ironSource, unityEnabled, unityReady;
    Strings shown;
    bool notReadyLogged;  // "------- Interstital ads not ready to display"
};

class AdControllerInterstitialShow : public AdControllerTest,
                                     public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(AdControllerInterstitialShow, FirstReadyNetworkInTheOperationsOrder) {
    const InterstitialCase& c = GetParam();
    // This must happen before the log is cleared below, since preparing an AdMob ad logs a create
    // and a load that would otherwise spoil the comparison with shown.
    if (c.admob) AdmobInterstitialLoaded();
    game().ironSource.interstitialReady = c.ironSource;
    adapter().IsEnableUnityInterstital = c.unityEnabled;
    game().unity.ready = c.unityReady;
    game().log.Clear();

    switch (c.op) {
        case Op::Admob:
            adapter().ShowAdmobInterstitial();
            break;
        case Op::IronSource:
            adapter().ShowIronSourceInterstitial();
            break;
        case Op::Unity:
            adapter().ShowUnityAd();
            break;
    }

    EXPECT_EQ(game().log.calls, c.shown);
    // Counts rather than searches, so a row that expects the message also fails if it is logged
    // twice.
    EXPECT_EQ(Count("------- Interstital ads not ready to display"), c.notReadyLogged ? 1u : 0u);
}

// The Admob operation tries AdMob, ironSource, then Unity Ads; the IronSource operation swaps the
// first two. Both reach Unity Ads only when IsEnableUnityInterstital is set, as the two None rows
// show with Unity ready but disabled. ShowUnityAd itself ignores that flag and never falls back:
// UnityReady shows with it off, and UnityNotReady shows nothing although both other networks are
// ready. Only the IronSource operation logs that nothing was ready.
INSTANTIATE_TEST_SUITE_P(
    AdControllerRows, AdControllerInterstitialShow,
    ::testing::Values(
        InterstitialCase{
            "AdmobFirstAdmob", Op::Admob, true, true, true, true, {"admob interstitial show"}, false},
        InterstitialCase{"AdmobFirstIronSource",
                         Op::Admob,
                         false,
                         true,
                         true,
                         true,
                         {"ironsource interstitial show"},
                         false},
        InterstitialCase{"AdmobFirstUnity", Op::Admob, false, false, true, true, {"unity show video"}, false},
        InterstitialCase{"AdmobFirstUnityNotReady", Op::Admob, false, false, true, false, {}, false},
        InterstitialCase{"AdmobFirstNone", Op::Admob, false, false, false, true, {}, false},
        InterstitialCase{"IronSourceFirstIronSource",
                         Op::IronSource,
                         true,
                         true,
                         true,
                         true,
                         {"ironsource interstitial show"},
                         false},
        InterstitialCase{"IronSourceFirstAdmob",
                         Op::IronSource,
                         true,
                         false,
                         true,
                         true,
                         {"admob interstitial show"},
                         false},
        InterstitialCase{
            "IronSourceFirstUnity", Op::IronSource, false, false, true, true, {"unity show video"}, false},
        InterstitialCase{"IronSourceFirstNone", Op::IronSource, false, false, false, true, {}, true},
        InterstitialCase{"UnityReady", Op::Unity, true, true, false, true, {"unity show video"}, false},
        InterstitialCase{"UnityNotReady", Op::Unity, true, true, true, false, {}, false}),
    [](const ::testing::TestParamInfo<InterstitialCase>& info) { return info.param.name; });

TEST_F(AdControllerTest, OneUnityInterstitialAtATime) {
    game().unity.ready = true;
    game().log.Clear();
    adapter().ShowUnityAd();
    // No result has been delivered for the first show, so it still counts as running and the
    // second call must not reach the client.
    adapter().ShowUnityAd();
    EXPECT_EQ(game().log.calls, Strings{"unity show video"});
    EXPECT_TRUE(adapter().IsUnityAdRequested);
}

struct UnityInterstitialResultCase {
    const char* name;
    ads::ShowResult result;
    bool admob, ironSource;
    Strings shown;      // after the result
    bool failedLogged;  // "-------- Unity Ads Failed"
};

class AdControllerUnityInterstitialResult
    : public AdControllerTest,
      public ::testing::WithParamInterface<UnityInterstitialResultCase> {};

TEST_P(AdControllerUnityInterstitialResult, AFailureFallsBackToAdmobThenIronSource) {
    const UnityInterstitialResultCase& c = GetParam();
    game().unity.ready = true;
    // The Unity show has to start before the result can be delivered by End below. The other
    // networks are made ready afterwards, and the log is cleared last so that it holds only what
    // the result causes.
    adapter().ShowUnityAd();
    if (c.admob) AdmobInterstitialLoaded();
    game().ironSource.interstitialReady = c.ironSource;
    game().log.Clear();

    game().unity.End(c.result);

    // Cleared for every result, including a failure with a substitute; a flag left set would stand
    // for a Unity show that has already ended.
    EXPECT_FALSE(adapter().IsUnityAdRequested);
    EXPECT_EQ(game().log.calls, c.shown);
    EXPECT_EQ(sink.Contains("-------- Unity Ads Failed"), c.failedLogged);
}

// Finished and Skipped show nothing more although both other networks are ready. A failure prefers
// AdMob, so the ironSource row needs AdMob to be absent, and only a failure with nothing to fall
// back on logs the message.
INSTANTIATE_TEST_SUITE_P(
    AdControllerRows, AdControllerUnityInterstitialResult,
    ::testing::Values(
        UnityInterstitialResultCase{"Finished", ads::ShowResult::Finished, true, true, {}, false},
        UnityInterstitialResultCase{"Skipped", ads::ShowResult::Skipped, true, true, {}, false},
        UnityInterstitialResultCase{
            "FailedAdmob", ads::ShowResult::Failed, true, true, {"admob interstitial show"}, false},
        UnityInterstitialResultCase{"FailedIronSource",
                                    ads::ShowResult::Failed,
                                    false,
                                    true,
                                    {"ironsource interstitial show"},
                                    false},
        UnityInterstitialResultCase{"FailedNone", ads::ShowResult::Failed, false, false, {}, true}),
    [](const ::testing::TestParamInfo<UnityInterstitialResultCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- rewarded-video fallbacks

struct VideoCase {
    const char* name;
    Op op;
    bool admob, ironSource, unityEnabled;
    bool videoOnScreen;       // a rewarded video of any network is already on screen
    bool unityVideoOnScreen;  // a Unity Ads one, by its own flag only
    Strings shown;
    const char* toast;  // "" for none
    // Expected IsRewardVideoRequested after the call: true when a show was started or one was
    // already running, false when nothing could be shown.
    bool onScreenAfter;
};

class AdControllerVideoShow : public AdControllerTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(AdControllerVideoShow, FirstNetworkWithAVideoInTheOperationsOrder) {
    const VideoCase& c = GetParam();
    game().admob.video.loaded = c.admob;
    game().ironSource.videoAvailable = c.ironSource;
    adapter().IsEnableUnityReward = c.unityEnabled;
    // The two flags are set directly to stand for a video already running, without a show call
    // that would need a network of its own.
    adapter().IsRewardVideoRequested = c.videoOnScreen;
    adapter().IsUnityVideoRequested = c.unityVideoOnScreen;
    game().log.Clear();

    switch (c.op) {
        case Op::Admob:
            adapter().ShowAdmobRewardBasedVideo();
            break;
        case Op::IronSource:
            adapter().ShowIronSourceRewardVideo();
            break;
        case Op::Unity:
            adapter().ShowUnityRewardedVideoAd();
            break;
    }

    EXPECT_EQ(game().log.calls, c.shown);
    // Counts every toast whatever its text, so rows without one also prove that a refused second
    // video stays silent.
    EXPECT_EQ(Count("ads: toast: "), std::string(c.toast).empty() ? 0u : 1u);
    if (*c.toast) {
        EXPECT_TRUE(sink.Contains(std::string("ads: toast: ") + c.toast));
    }
    EXPECT_EQ(adapter().IsRewardVideoRequested, c.onScreenAfter);
}

// The Admob operation tries AdMob, ironSource, then Unity Ads, and the IronSource operation starts
// with ironSource, then AdMob. With no video anywhere, each shows a toast with its own wording. A
// video already on screen stops all three operations without a call or a toast. The
// UnityVideoOnScreen row shows that IsUnityVideoRequested alone is enough to stop a Unity video,
// and that the refusal leaves IsRewardVideoRequested false.
INSTANTIATE_TEST_SUITE_P(
    AdControllerRows, AdControllerVideoShow,
    ::testing::Values(
        VideoCase{
            "AdmobFirstAdmob", Op::Admob, true, true, true, false, false, {"admob video show"}, "", true},
        VideoCase{"AdmobFirstIronSource",
                  Op::Admob,
                  false,
                  true,
                  true,
                  false,
                  false,
                  {"ironsource video show"},
                  "",
                  true},
        VideoCase{"AdmobFirstUnity",
                  Op::Admob,
                  false,
                  false,
                  true,
                  false,
                  false,
                  {"unity show rewardedVideo"},
                  "",
                  true},
        VideoCase{"AdmobFirstNone",
                  Op::Admob,
                  false,
                  false,
                  false,
                  false,
                  false,
                  {},
                  "--------- Video not ready to display",
                  false},
        VideoCase{"AdmobFirstAlreadyShowing", Op::Admob, true, true, true, true, false, {}, "", true},
        VideoCase{"IronSourceFirstIronSource",
                  Op::IronSource,
                  true,
                  true,
                  true,
                  false,
                  false,
                  {"ironsource video show"},
                  "",
                  true},
        VideoCase{"IronSourceFirstAdmob",
                  Op::IronSource,
                  true,
                  false,
                  true,
                  false,
                  false,
                  {"admob video show"},
                  "",
                  true},
        VideoCase{"IronSourceFirstUnity",
                  Op::IronSource,
                  false,
                  false,
                  true,
                  false,
                  false,
                  {"unity show rewardedVideo"},
                  "",
                  true},
        VideoCase{"IronSourceFirstNone",
                  Op::IronSource,
                  false,
                  false,
                  false,
                  false,
                  false,
                  {},
                  "Video not ready to display",
                  false},
        VideoCase{
            "IronSourceFirstAlreadyShowing", Op::IronSource, true, true, true, true, false, {}, "", true},
        // Unity Ads is asked without a readiness check: it answers a show it cannot play with a failure.
        VideoCase{
            "Unity", Op::Unity, false, false, false, false, false, {"unity show rewardedVideo"}, "", true},
        VideoCase{"UnityAlreadyShowing", Op::Unity, false, false, false, true, false, {}, "", true},
        VideoCase{"UnityVideoOnScreen", Op::Unity, false, false, false, false, true, {}, "", false}),
    [](const ::testing::TestParamInfo<VideoCase>& info) { return info.param.name; });

struct UnityVideoResultCase {
    const char* name;
    ads::ShowResult result;
    bool admob, ironSource;
    Strings shown;               // after the result
    std::vector<bool> outcomes;  // reported to AdManager
    const char* toast;
};

class AdControllerUnityVideoResult : public AdControllerTest,
                                     public ::testing::WithParamInterface<UnityVideoResultCase> {};

TEST_P(AdControllerUnityVideoResult, FinishedRewardsSkippedDoesNotFailedFallsBack) {
    const UnityVideoResultCase& c = GetParam();
    std::vector<bool>& seen = Outcomes();
    adapter().ShowUnityRewardedVideoAd();
    // The substitutes become available only after the Unity show has started, so they can be used
    // by the result handler alone.
    game().admob.video.loaded = c.admob;
    game().ironSource.videoAvailable = c.ironSource;
    game().log.Clear();

    game().unity.End(c.result);

    EXPECT_FALSE(adapter().IsUnityVideoRequested);
    EXPECT_FALSE(adapter().IsRewardVideoRequested);  // not even for a substitute
    EXPECT_EQ(game().log.calls, c.shown);
    EXPECT_EQ(seen, c.outcomes);
    if (*c.toast) {
        EXPECT_TRUE(sink.Contains(std::string("ads: toast: ") + c.toast));
    }
}

// A failure prefers ironSource to AdMob, the reverse of the interstitial fallback: with both
// ready, FailedIronSource shows the ironSource video. No failed row reports an outcome, because a
// substitute has yet to be watched and without one there is only the toast.
INSTANTIATE_TEST_SUITE_P(
    AdControllerRows, AdControllerUnityVideoResult,
    ::testing::Values(
        UnityVideoResultCase{"Finished", ads::ShowResult::Finished, true, true, {}, {true}, ""},
        UnityVideoResultCase{"Skipped", ads::ShowResult::Skipped, true, true, {}, {false}, ""},
        UnityVideoResultCase{
            "FailedIronSource", ads::ShowResult::Failed, true, true, {"ironsource video show"}, {}, ""},
        UnityVideoResultCase{
            "FailedAdmob", ads::ShowResult::Failed, true, false, {"admob video show"}, {}, ""},
        UnityVideoResultCase{
            "FailedNone", ads::ShowResult::Failed, false, false, {}, {}, "Video not ready to display"}),
    [](const ::testing::TestParamInfo<UnityVideoResultCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- AdMob rewarded video

TEST_F(AdControllerTest, TwoAdmobVideoFailuresInARowGiveOneRetry) {
    game().log.Clear();
    // The request makes the first load. The first failure raises RequestCount from 0 to 1 and
    // loads again; the second finds the retry spent, loads nothing and leaves the count at 1.
    // Without that limit a network with no ads would be asked endlessly.
    adapter().RequestAdmobRewardBasedVideo();
    game().admob.video.onAdFailedToLoad.Raise("No fill");
    game().admob.video.onAdFailedToLoad.Raise("No fill");
    EXPECT_EQ(game().log.calls, (Strings{"admob video load admob-video", "admob video load admob-video"}));
    EXPECT_EQ(adapter().RequestCount, 1);

    // The third load shows that a failure also ends the pending request; otherwise this call would
    // be refused as in the next test. The spent retry blocks only automatic loads, not an explicit
    // one.
    adapter().RequestAdmobRewardBasedVideo();  // the next page asks again
    EXPECT_EQ(game().log.calls.size(), 3u);
}

TEST_F(AdControllerTest, ARequestedAdmobVideoIsNotRequestedAgain) {
    game().log.Clear();
    adapter().RequestAdmobRewardBasedVideo();
    adapter().RequestAdmobRewardBasedVideo();
    EXPECT_EQ(game().log.calls, Strings{"admob video load admob-video"});
    EXPECT_TRUE(sink.Contains("---- Request Admob Reward based video alreay loaded so returing"));
}

struct AdmobVideoCase {
    const char* name;
    bool rewarded;  // watched to the end
};

class AdControllerAdmobVideo : public AdControllerTest,
                               public ::testing::WithParamInterface<AdmobVideoCase> {};

TEST_P(AdControllerAdmobVideo, ClosingReportsTheRewardAndLoadsTheNext) {
    const AdmobVideoCase& c = GetParam();
    std::vector<bool>& seen = Outcomes();
    adapter().RequestAdmobRewardBasedVideo();
    game().admob.video.onAdFailedToLoad.Raise("No fill");  // the retry is spent...
    game().admob.video.loaded = true;
    adapter().ShowAdmobRewardBasedVideo();
    // Leaves only what the events cause, so the one load expected at the end is the one made on
    // closing.
    game().log.Clear();

    ads::RewardBasedVideoAd& video = game().admob.video;
    // The reward arrives before the close, and the close is what reports the outcome. A video
    // closed early differs only in the missing reward event, and must report false rather than
    // nothing.
    video.onAdOpening.Raise();
    video.onAdStarted.Raise();
    if (c.rewarded) video.onAdRewarded.Raise(ads::Reward{"coins", 10});
    video.onAdClosed.Raise();

    EXPECT_EQ(seen, std::vector<bool>{c.rewarded});
    EXPECT_EQ(adapter().RequestCount, 0);  // ...and given back
    EXPECT_FALSE(adapter().IsRewardVideoRequested);
    // True because closing has already requested the next video, while IsRewardVideoRequested,
    // which tracks the show, is false again.
    EXPECT_TRUE(adapter().IsRequestedAdmobRewardBasedVideo);
    EXPECT_EQ(game().log.calls, Strings{"admob video load admob-video"});
}

INSTANTIATE_TEST_SUITE_P(AdControllerCases, AdControllerAdmobVideo,
                         ::testing::Values(AdmobVideoCase{"WatchedToTheEnd", true},
                                           AdmobVideoCase{"ClosedEarly", false}),
                         [](const ::testing::TestParamInfo<AdmobVideoCase>& info) {
                             return info.param.name;
                         });

// A reward earned by the previous video does not carry over to the next one.
TEST_F(AdControllerTest, OpeningTheNextVideoForgetsTheLastReward) {
    std::vector<bool>& seen = Outcomes();
    ads::RewardBasedVideoAd& video = game().admob.video;
    video.onAdRewarded.Raise(ads::Reward{"coins", 10});
    video.onAdClosed.Raise();
    // The first reward and close give true. The second video opens and closes without a reward
    // event, so a reward left over from the first would make its outcome true as well and pay for
    // an unwatched video.
    video.onAdOpening.Raise();
    video.onAdClosed.Raise();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// ---------------------------------------------------------------- ironSource rewarded video

TEST_F(AdControllerTest, IronSourceVideoReportsItsRewardOnClose) {
    std::vector<bool>& seen = Outcomes();
    ads::IronSourceClient& source = game().ironSource;
    game().ironSource.videoAvailable = true;

    adapter().ShowIronSourceRewardVideo();
    source.onRewardedVideoAdOpened.Raise();
    source.onRewardedVideoAdRewarded.Raise(ads::IronSourcePlacement{"DefaultRewardedVideo", "Coins", 1});
    source.onRewardedVideoAdClosed.Raise();
    // The second show gets through only if the first close cleared IsRewardVideoRequested;
    // videoAvailable stays as set above. This round has no reward event, so it must report false.
    adapter().ShowIronSourceRewardVideo();
    source.onRewardedVideoAdOpened.Raise();
    source.onRewardedVideoAdClosed.Raise();

    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(adapter().IsRewardVideoRequested);
    EXPECT_TRUE(sink.Contains("----- IronSource Reward video Closed event IsVideoRewarded=true"));
    EXPECT_TRUE(sink.Contains("----- IronSource Reward video Closed event IsVideoRewarded=false"));
}

}  // namespace
}  // namespace adstest
