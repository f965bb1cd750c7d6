/*
 * Brings the player's hit points down to nothing and follows both ways out: back to play with half
 * the health, or on to the LevelFailed scene. The first fall in a mission opens the popup and a
 * second one ends the mission, so each test starts its own mission before the fall. The countdown
 * moves with Frames whatever the time scale, while the scene change after death is awaited with
 * Advance.
 */
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "ads/AdManager.h"

namespace missiontest {
namespace {

// The revive offer: the popup, its frame-counted countdown and the revive.
class SaveGameTest : public MissionTest {
protected:
    // Deals exactly the hit points that are left, so it works from the full 100 as well as from
    // the 50 a revive gives.
    void FallBelowOne() { player->ApplyDamage(player->hitPoints); }
};

TEST_F(SaveGameTest, FirstFallOffersTheReviveWithTheWorldRunning) {
    StartMission();
    world.time().timeScale = 0;
    FallBelowOne();
    EXPECT_TRUE(Shown(gm->SavePopUp));
    EXPECT_TRUE(Shown(gm->FadeImage));
    EXPECT_TRUE(gm->LifeGiven);
    EXPECT_FALSE(gm->PlayerDead);
    EXPECT_EQ(world.time().timeScale, 1);
}

TEST_F(SaveGameTest, CountdownRunsOutAfter250RenderedFramesEvenWithTimeStopped) {
    StartMission();
    FallBelowOne();
    // Stopped only after the fall, because the fall itself sets the time scale back to 1.
    world.time().timeScale = 0;
    Frames(100);
    // Each frame takes 1/250 off the bar: 1 - 100/250 = 0.6.
    EXPECT_NEAR(countdown->bar->fillAmount, 0.6f, 1e-4f);
    countdown->WatchVideoToContinue();  // no video comes back: the countdown goes on
    EXPECT_TRUE(log.Contains("---- MenuWatchVideo Click"));
    // 100 + 149 = 249 frames, one short of the end, so the popup must still be up.
    Frames(149);
    EXPECT_TRUE(Shown(gm->SavePopUp));
    EXPECT_FALSE(log.Contains("show failed"));
    Frames(1);
    EXPECT_TRUE(log.Contains("show failed"));
    EXPECT_FALSE(Shown(gm->SavePopUp));
    EXPECT_TRUE(gm->PlayerDead);
    EXPECT_EQ(world.time().timeScale, 1);
    Advance(1.5);
    Frames(1);
    EXPECT_EQ(Scene(), "LevelFailed");
}

// The watch button asks the ad manager for a rewarded video; only a watched
// one revives, and a failed one leaves the countdown running.
TEST_F(SaveGameTest, WatchedVideoRevivesAndAFailedOneLeavesTheCountdownRunning) {
    engine::GameObject& kit = world.CreateObject("AdManager");
    kit.AddComponent<AdManager>();
    StartMission();
    FallBelowOne();
    Frames(10);
    countdown->WatchVideoToContinue();
    AdManager::instance->VideoWatchedSuccessfully(false);
    Frames(1);
    EXPECT_TRUE(Shown(gm->SavePopUp));
    // Ten frames bring the countdown to 1 - 10/250 = 0.96; the frame after the failed video must
    // take it lower, which shows that it still runs.
    EXPECT_LT(countdown->saveTime, 0.96f);

    countdown->WatchVideoToContinue();
    AdManager::instance->VideoWatchedSuccessfully(true);
    EXPECT_FALSE(Shown(gm->SavePopUp));
    EXPECT_FLOAT_EQ(player->hitPoints, 50);
    EXPECT_FALSE(gm->PlayerDead);
}

TEST_F(SaveGameTest, ReviveGivesHalfTheMaximumAndASecondFallEndsTheMission) {
    StartMission();
    FallBelowOne();
    Frames(10);
    gm->saveAndResume();
    EXPECT_FLOAT_EQ(player->hitPoints, 50);
    EXPECT_EQ(gm->HealthText->text, "50/100");
    EXPECT_FALSE(Shown(gm->SavePopUp));
    EXPECT_FALSE(Shown(gm->FadeImage));
    EXPECT_FALSE(gm->PlayerDead);

    FallBelowOne();
    EXPECT_FALSE(Shown(gm->SavePopUp));
    EXPECT_TRUE(gm->PlayerDead);
    Advance(1.5);
    Frames(1);
    EXPECT_EQ(Scene(), "LevelFailed");
}

}  // namespace
}  // namespace missiontest
