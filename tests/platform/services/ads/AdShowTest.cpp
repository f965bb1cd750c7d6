/*
 * Checks what the game experiences when an advertisement is shown: which events arrive and in what
 * order, when the game is paused, and what is still loaded afterwards. A test builds an AdRig,
 * loads what it needs, requests a show and runs frames. Where events matter, the whole journal is
 * compared, so a missing, extra or misplaced line fails. A show comes on screen at the first tick
 * after the request, so seeing an advertisement of 5 s to its end takes 5.25 s, one frame more
 * than its length.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AdRig.h"

namespace {

using adstest::AdRig;
using adstest::Journal;

TEST(AdOverlay, AnAdvertisementOnScreenHoldsTheWholeGame) {
    AdRig rig;
    rig.LoadEverything();
    bool delayedRan = false;
    // Due after half a second of game time. Far more real time than that passes below, so it stays
    // pending only because game time stands still.
    rig.game->Invoke("Later", 0.5, [&] { delayedRan = true; });
    const double gameTime = rig.world.time().time;
    const int updates = rig.game->updates;

    rig.interstitial->Show();
    // 13 frames: the first opens the advertisement and the other 12 use up 3 s, so the countdown
    // reads 5 - 3 = 2.
    rig.Run(3.25);  // it comes on screen at the first tick and runs 5 s
    EXPECT_TRUE(rig.AdShown());
    EXPECT_TRUE(rig.Advertisement()->GetComponent<engine::Canvas>());
    EXPECT_TRUE(rig.world.suspended());
    EXPECT_EQ(rig.Label("Title"), "AdMob interstitial");
    EXPECT_EQ(rig.Label("Countdown"), "Ends in 2 s");
    EXPECT_TRUE(rig.ButtonAt("Close")->Pressable());
    EXPECT_FALSE(delayedRan);
    // Compared exactly, since no step may have advanced the clock, not even in the frame that
    // opened the advertisement.
    EXPECT_EQ(rig.world.time().time, gameTime);
    EXPECT_EQ(rig.game->updates, updates);
    // The pause comes before the network's opening event. Below, the resume comes before the
    // closed event, so a handler for the close runs after the game was told it is unpaused.
    EXPECT_EQ(rig.journal, (Journal{"pause true", "admob interstitial opening"}));

    // Eight more frames bring the playing time to exactly 5 s, which ends it.
    rig.Run(2);
    EXPECT_FALSE(rig.AdShown());
    EXPECT_FALSE(rig.world.suspended());
    EXPECT_EQ(rig.journal, (Journal{"pause true", "admob interstitial opening", "pause false",
                                    "admob interstitial closed"}));
    // Gives the pending call its half second of game time.
    rig.Run(0.5);
    EXPECT_TRUE(delayedRan);
    EXPECT_GT(rig.game->updates, updates);
}

TEST(AdOverlay, TheAdvertisementSurvivesASceneChange) {
    AdRig rig;
    rig.world.RegisterScene("Menu", 1, [](engine::World&) {});
    rig.LoadEverything();
    rig.interstitial->Show();
    rig.Run(0.25);
    // The advertisement has to go first: the world does nothing while suspended, so the frames run
    // after LoadScene would have no effect.
    rig.ButtonAt("Close")->Press();
    rig.Run(0.25);
    rig.world.LoadScene("Menu");
    rig.Run(0.5);
    ASSERT_EQ(rig.world.activeScene().name(), "Menu");
    // Asserted first because AdShown is also false when the object is gone.
    ASSERT_TRUE(rig.Advertisement());  // hidden between shows, but there for the next
    EXPECT_FALSE(rig.AdShown());
}

// How a rewarded video ends: watched to the end, closed early on screen, or by the knob.
enum class Ending { Watched, CloseButton, CloseKnob };

struct VideoCase {
    std::string network;  // service name
    Ending ending;
    Journal told;  // from the show on, once it has gone
};

TEST(AdNetworkRewardedVideo, EventsArriveInTheClientsOrderAndOnlyAWatchedVideoPays) {
    const Journal admobStart = {"pause true", "admob video opening", "admob video started"};
    const Journal ironStart = {"pause true", "ironsource video opened", "ironsource video gone",
                               "ironsource video started"};
    // Takes the head by value, so the shared openings stay unchanged from row to row.
    auto with = [](Journal head, const Journal& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // AdMob and ironSource pay before the game resumes and report the close after it. Unity has
    // one result per show, which comes after the resume: finished when watched, skipped when
    // closed early.
    const std::vector<VideoCase> cases = {
        {"admob", Ending::Watched,
         with(admobStart, {"admob video rewarded coins 10", "pause false", "admob video closed"})},
        {"admob", Ending::CloseButton, with(admobStart, {"pause false", "admob video closed"})},
        {"admob", Ending::CloseKnob, with(admobStart, {"pause false", "admob video closed"})},
        {"ironsource", Ending::Watched,
         with(ironStart, {"ironsource video ended", "ironsource video rewarded DefaultRewardedVideo",
                          "pause false", "ironsource video closed"})},
        {"ironsource", Ending::CloseButton, with(ironStart, {"pause false", "ironsource video closed"})},
        {"ironsource", Ending::CloseKnob, with(ironStart, {"pause false", "ironsource video closed"})},
        {"unity", Ending::Watched, {"pause true", "pause false", "unity finished"}},
        {"unity", Ending::CloseButton, {"pause true", "pause false", "unity skipped"}},
        {"unity", Ending::CloseKnob, {"pause true", "pause false", "unity skipped"}},
    };
    for (const VideoCase& c : cases) {
        // The ending prints as its number: 0 watched, 1 close button, 2 close knob.
        SCOPED_TRACE(c.network + " ending " + std::to_string(static_cast<int>(c.ending)));
        // A fresh rig for each case, so a used-up video or old journal lines cannot carry over.
        AdRig rig;
        rig.LoadEverything();
        if (c.network == "admob") rig.admob.rewardBasedVideo().Show();
        if (c.network == "ironsource") rig.ironSource.ShowRewardedVideo();
        if (c.network == "unity") rig.ShowUnity("rewardedVideo");
        EXPECT_EQ(rig.journal, Journal{});  // nothing from inside the call
        // 41 frames: one to open and 40 for 10 s, which leaves 20 of the video's 30 s.
        rig.Run(10.25);                     // it comes on screen at the first tick
        // Stops here when nothing is on screen, because the button looked up below could then be
        // null.
        ASSERT_TRUE(rig.AdShown());
        EXPECT_EQ(rig.Label("Countdown"), "Reward in 20 s");
        switch (c.ending) {
            case Ending::Watched:
                // The remaining 80 frames, up to the 30 s mark.
                rig.Run(20);
                break;
            case Ending::CloseButton:
                EXPECT_TRUE(rig.ButtonAt("Close")->Press());
                break;
            case Ending::CloseKnob:
                EXPECT_EQ(rig.Knob(c.network, "close", "now"), "");
                break;
        }
        // One more frame, for an ending that is carried out by a tick rather than inside the press
        // or the knob call.
        rig.Run(0.25);
        EXPECT_FALSE(rig.AdShown());
        EXPECT_FALSE(rig.world.suspended());
        EXPECT_EQ(rig.journal, c.told);
    }
}

// Unity answers through the callback given to Show, so a lost or doubled result appears as a
// missing or extra journal line.
TEST(AdNetworkUnity, EveryShowGetsExactlyOneResult) {
    struct Case {
        std::string name;
        std::function<void(AdRig&)> act;
        Journal told;
    };
    const std::vector<Case> cases = {
        {"before initialising", [](AdRig& r) { r.ShowUnity("rewardedVideo"); }, {"unity failed"}},
        {"unknown placement",
         [](AdRig& r) {
             r.InitUnity();
             r.Run(1);
             r.ShowUnity("bonus");
         },
         {"unity failed"}},
        {"not ready yet",
         [](AdRig& r) {
             // No frame runs between the two calls, so loading cannot have finished. The show
             // fails for good: it is not kept until the placement becomes ready in the later run.
             r.InitUnity();
             r.ShowUnity(ads::kUnityDefaultPlacement);
         },
         {"unity failed"}},
        {"show failure",
         [](AdRig& r) {
             r.InitUnity();
             r.Run(1);
             // Set after loading, so it is the show that fails and not a placement that was never
             // ready.
             EXPECT_EQ(r.Knob("unity", "show_failure", "on"), "");
             r.ShowUnity("rewardedVideo");
         },
         {"unity failed"}},
        {"a second show while one plays",
         [](AdRig& r) {
             r.InitUnity();
             r.Run(1);
             r.ShowUnity("rewardedVideo");
             r.Run(0.25);
             // The first video is already on screen. This show fails while that one plays on, so
             // the failure is noted before the first show's finish.
             r.ShowUnity(ads::kUnityDefaultPlacement);
         },
         {"pause true", "unity failed", "pause false", "unity finished"}},
        {"the skippable default placement watched",
         [](AdRig& r) {
             r.InitUnity();
             r.Run(1);
             // Being skippable does not make it skipped: left alone to its end, it reports
             // finished.
             r.ShowUnity(ads::kUnityDefaultPlacement);
         },
         {"pause true", "pause false", "unity finished"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdRig rig;
        c.act(rig);
        // 160 frames. A 30 s video ends with almost 10 s to spare, which leaves room for a second
        // result to turn up if there were one.
        rig.Run(40);
        EXPECT_EQ(rig.journal, c.told);
        EXPECT_FALSE(rig.world.suspended());
    }
}

TEST(AdNetworkUnity, APlacementLoadsAgainAfterItsShow) {
    AdRig rig;
    rig.InitUnity();
    rig.Run(1);
    rig.ShowUnity(ads::kUnityDefaultPlacement);
    // Not ready from the moment of the request, before a tick has opened the advertisement.
    EXPECT_FALSE(rig.unity.IsReady());
    rig.Run(5.25);  // the interstitial plays 5 s and ends on the next tick
    EXPECT_FALSE(rig.unity.IsReady());
    // Nothing asks for the reload; a second is enough for it to finish.
    rig.Run(1);
    EXPECT_TRUE(rig.unity.IsReady());
}

TEST(AdNetworkIronSource, AvailabilityFollowsAShowAndTheNextVideoLoadsByItself) {
    AdRig rig;
    rig.LoadEverything();
    rig.ironSource.ShowRewardedVideo();
    // Unavailable right after the call, although the matching event has to wait for a tick.
    EXPECT_FALSE(rig.ironSource.IsRewardedVideoAvailable());
    // 121 frames: one to open and 120 for the 30 s video. The next video has not loaded at this
    // point.
    rig.Run(30.25);
    EXPECT_FALSE(rig.ironSource.IsRewardedVideoAvailable());
    // Drops the events of the show, so the comparison below covers just the second in which the
    // next video loads.
    rig.journal.clear();
    rig.Run(1);
    EXPECT_TRUE(rig.ironSource.IsRewardedVideoAvailable());
    EXPECT_EQ(rig.journal, Journal{"ironsource video available"});
}

TEST(AdNetworkIronSource, AnInterstitialIsUsedUpByItsShow) {
    AdRig rig;
    rig.LoadEverything();
    rig.ironSource.ShowInterstitial();
    EXPECT_FALSE(rig.ironSource.IsInterstitialReady());
    rig.Run(0.25);
    EXPECT_TRUE(rig.ButtonAt("Visit")->Press());
    rig.Run(5.25);
    // No LoadInterstitial came in between, so this show fails with 509. It adds no second pause
    // line, because nothing comes on screen.
    rig.ironSource.ShowInterstitial();
    rig.Run(0.25);
    EXPECT_EQ(
        rig.journal,
        (Journal{"pause true", "ironsource interstitial opened", "ironsource interstitial show succeeded",
                 "ironsource interstitial clicked", "pause false", "ironsource interstitial closed",
                 "ironsource interstitial show failed 509 No ads to show"}));
}

// The screen holds one advertisement: a second show, on any network, gets what
// that client gives for a show it cannot play, and the first plays on.
TEST(AdNetworkShow, ASecondShowWhileOneIsOnScreenIsRefused) {
    AdRig rig;
    rig.LoadEverything();
    rig.admob.rewardBasedVideo().Show();
    rig.Run(0.25);
    // Four shows to be refused. AdMob has no event for a refusal, so its two leave no line, while
    // ironSource reports error 1022 for each of its two.
    rig.admob.rewardBasedVideo().Show();
    rig.interstitial->Show();
    rig.ironSource.ShowRewardedVideo();
    rig.ironSource.ShowInterstitial();
    rig.Run(0.25);
    // A refused show does not use up what was loaded.
    EXPECT_TRUE(rig.interstitial->IsLoaded());
    EXPECT_TRUE(rig.ironSource.IsRewardedVideoAvailable());
    EXPECT_TRUE(rig.ironSource.IsInterstitialReady());
    EXPECT_EQ(rig.Label("Title"), "AdMob rewarded video");
    EXPECT_EQ(rig.journal,
              (Journal{"pause true", "admob video opening", "admob video started",
                       "ironsource video show failed 1022 Another advertisement is on screen",
                       "ironsource interstitial show failed 1022 Another advertisement is on screen"}));
}

TEST(AdNetworkShow, WithShowFailureNothingComesOnScreen) {
    AdRig rig;
    rig.LoadEverything();
    // Switched on after loading, so the advertisements are ready and the failure belongs to the
    // show alone.
    rig.KnobEverywhere("show_failure", "on");
    rig.admob.rewardBasedVideo().Show();
    rig.ironSource.ShowRewardedVideo();
    rig.Run(0.25);
    EXPECT_FALSE(rig.AdShown());
    // With nothing on screen the game is not held, so the journal has no pause lines.
    EXPECT_FALSE(rig.world.suspended());
    // AdMob has no show failure to report: its video opens and closes at once, unpaid.
    EXPECT_EQ(rig.journal, (Journal{"admob video opening", "admob video closed",
                                    "ironsource video show failed 1022 Show failed"}));
}

TEST(AdNetworkShow, TheWatchKnobsSetHowLongAnAdvertisementRuns) {
    AdRig rig;
    rig.LoadEverything();
    // Sets the video to 2 s instead of 30 and the interstitial to 1 s instead of 5. The runs below
    // add one frame for opening: 9 frames for the video, then 5 for the interstitial. The short
    // video still pays, since it is watched to its end.
    ASSERT_EQ(rig.Knob("admob", "watch", "2"), "");
    ASSERT_EQ(rig.Knob("admob", "interstitial_watch", "1"), "");
    rig.admob.rewardBasedVideo().Show();
    rig.Run(2.25);
    EXPECT_FALSE(rig.AdShown());
    rig.interstitial->Show();
    rig.Run(1.25);
    EXPECT_FALSE(rig.AdShown());
    EXPECT_EQ(rig.journal,
              (Journal{"pause true", "admob video opening", "admob video started",
                       "admob video rewarded coins 10", "pause false", "admob video closed", "pause true",
                       "admob interstitial opening", "pause false", "admob interstitial closed"}));
}

TEST(AdNetworkShow, ATapOnTheAdvertisementReachesTheNetworksThatReportIt) {
    AdRig rig;
    rig.LoadEverything();
    rig.interstitial->Show();
    rig.Run(0.25);
    // Visit makes AdMob send its leaving event while the advertisement is on screen; Close then
    // clears the screen for the next show.
    EXPECT_TRUE(rig.ButtonAt("Visit")->Press());
    rig.ButtonAt("Close")->Press();
    rig.Run(0.25);
    rig.ShowUnity("rewardedVideo");
    rig.Run(0.25);
    // Unity reports no taps, so its Visit button is there but cannot be pressed. The video is left
    // running, which is why the journal ends with a pause and no result.
    EXPECT_FALSE(rig.ButtonAt("Visit")->Pressable());
    EXPECT_EQ(rig.journal, (Journal{"pause true", "admob interstitial opening", "admob interstitial leaving",
                                    "pause false", "admob interstitial closed", "pause true"}));
}

}  // namespace
