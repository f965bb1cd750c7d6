/*
 * Runs whole missions through GameManager: choosing the level, counting kills, pausing, winning,
 * dying, replaying and the tutorial panels. A test sets storedLevel, testLevel and editorLevel
 * first, because StartMission builds the scene from them. Kills and head shots arrive through
 * hooks(), and the results are read from the manager's fields, the store and lastResult. Delays
 * run in game time, so a pause holds them, and a requested scene becomes active only in the frame
 * after the request.
 */
#include <gtest/gtest.h>

#include "MissionFixture.h"

namespace missiontest {
namespace {

using GameManagerTest = MissionTest;

TEST_F(GameManagerTest, SetUpShowsOnlyTheChosenLevelAndPlacesThePlayer) {
    storedLevel = 7;
    StartMission();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(GameManager::instance, gm);
    EXPECT_EQ(gm->SelectedLevel, 7);
    for (int mission = 1; mission <= 20; ++mission) {
        // Levels counts from 0 and missions from 1, so mission 7 is Levels[6]; the other nineteen
        // must be off.
        EXPECT_EQ(gm->Levels[mission - 1]->activeSelf(), mission == 7) << "level " << mission;
    }
    EXPECT_TRUE(Shown(playerObject));
    EXPECT_FLOAT_EQ(playerObject->transform().position().x, 70);
    EXPECT_NEAR(engine::Angle(playerObject->transform().rotation(), engine::Quat::Euler(0, 70, 0)), 0, 0.01f);
    EXPECT_FALSE(Shown(gm->RefillCircle));
    EXPECT_FALSE(Shown(gm->CellActivator));
    EXPECT_FALSE(Shown(gm->CellCollector));
    EXPECT_FALSE(Shown(gm->FadeImage));
    EXPECT_EQ(gm->curwep, 1);
    EXPECT_EQ(gm->HealthText->text, "100/100");  // the player's start already reported
}

// The mission is brought into the range 1 to 20: 0 and -4 play mission 1, 21 and 37 play mission
// 20.
TEST_F(GameManagerTest, ASavedMissionOutsideTheSceneFallsBackToTheNearestOne) {
    const std::pair<int, int> rows[] = {{0, 1}, {-4, 1}, {21, 20}, {37, 20}};
    for (auto [saved, played] : rows) {
        storedLevel = saved;
        StartMission();
        EXPECT_EQ(gm->SelectedLevel, played) << saved;
        EXPECT_TRUE(gm->Levels[played - 1]->activeSelf()) << saved;
        EXPECT_TRUE(log.Contains("playing mission " + std::to_string(played))) << saved;
    }
}

TEST_F(GameManagerTest, AnIncompleteSceneIsNamedInTheLogAndStillRuns) {
    // Written by hand because this test does without StartMission, which would build a complete
    // scene.
    progress::Set(store, progress::SelectedLevel, 1);
    GameManager& bare = world.CreateObject("Bare").AddComponent<GameManager>();
    EXPECT_TRUE(log.Contains("GameManager: HUD is not set in the scene"));
    EXPECT_TRUE(log.Contains("no start position for mission 1"));
    // None of these calls has its objects here. They must return without failing, and the two that
    // need a weapon manager or a player must say so in the log.
    bare.PauseGame(true);
    bare.PauseGame(false);
    bare.Changeweapon(true);
    bare.UpdateHealth();
    bare.ShowSavePopup();
    bare.saveAndResume();
    Frames(10);
    EXPECT_TRUE(log.Contains("GameManager.Changeweapon: the mission has no weapon manager"));
    EXPECT_TRUE(log.Contains("GameManager.UpdateHealth: the mission has no player"));
}

TEST_F(GameManagerTest, TargetTableByMission) {
    // `testLevel` decides which number counts: the editor's when true, the saved one when false.
    struct Row {
        bool testLevel;
        int editorLevel, storedLevel, target;
    };
    const int targets[20] = {1, 2, 4, 6, 9, 7, 8, 11, 9, 12, 8, 4, 6, 9, 7, 8, 11, 9, 12, 13};
    std::vector<Row> rows;
    for (int mission = 1; mission <= 20; ++mission)
        rows.push_back({false, 0, mission, targets[mission - 1]});
    // Saved mission 5 would need 9 kills, so a target of 2 proves that the editor's 0 was used.
    rows.push_back({true, 0, 5, 2});   // the editor's number wins over the saved one...
    rows.push_back({true, 21, 5, 2});  // ...and numbers outside the table need 2
    for (const Row& row : rows) {
        SCOPED_TRACE("mission " + std::to_string(row.testLevel ? row.editorLevel : row.storedLevel));
        testLevel = row.testLevel;
        editorLevel = row.editorLevel;
        storedLevel = row.storedLevel;
        StartMission();
        EXPECT_EQ(gm->levelTarget, row.target);
        EXPECT_EQ(gm->targetText->text, "0/" + std::to_string(row.target));
    }
    // The static table must agree with the targets found by playing, entry by entry.
    EXPECT_EQ(GameManager::LevelTargets(), std::vector<int>(std::begin(targets), std::end(targets)));
}

// The key grows only when the mission just won is the highest one open: winning 3 with 3 open
// gives 4, while winning 2 with 4 open changes nothing. Winning the last mission still raises it,
// to 21.
TEST_F(GameManagerTest, CompletionRaisesLevelsUnlockedOnlyPastTheFrontier) {
    struct Row {
        int mission, unlockedBefore, unlockedAfter;
    };
    for (const Row& row : {Row{3, 3, 4}, Row{2, 4, 4}, Row{1, 5, 5}, Row{20, 20, 21}}) {
        SCOPED_TRACE("mission " + std::to_string(row.mission));
        progress::Set(store, progress::LevelsUnlocked, row.unlockedBefore);
        storedLevel = row.mission;
        StartMission();
        gm->LevelCompleted();
        EXPECT_EQ(progress::Get(store, progress::LevelsUnlocked), row.unlockedAfter);
    }
}

TEST_F(GameManagerTest, DecidingKillShowsTheBannerThenOpensTheResults) {
    progress::Set(store, progress::LevelsUnlocked, 1);
    storedLevel = 1;
    StartMission();
    // Mission 1 needs a single kill, so this one decides it.
    hooks().EnemyKilled();
    EXPECT_EQ(gm->targetText->text, "1/1");

    // The banner is due 1.5 s after the deciding kill; this stops one step short.
    Advance(1.5 - kStep);
    EXPECT_FALSE(Shown(gm->MissionCompleteObj));
    Frames(1);
    EXPECT_TRUE(Shown(gm->MissionCompleteObj));
    // The unlock is already saved when the banner appears, before the results scene loads.
    EXPECT_EQ(progress::Get(store, progress::LevelsUnlocked), 2);

    Advance(2);  // the load asked for now takes effect at the start of the next frame
    EXPECT_EQ(Scene(), "Theme1");
    Frames(1);
    EXPECT_EQ(Scene(), "LevelComplete");
    // Both static pointers are cleared with the mission scene, so nothing can reach the old
    // manager from the results.
    EXPECT_EQ(GameManager::instance, nullptr);
    EXPECT_EQ(kit::MissionHooks::current, nullptr);
    // The result is looked up by world and outlives the manager, which is how the next scene can
    // still read it.
    EXPECT_EQ(GameManager::lastResult(world).level, 1);
    EXPECT_EQ(GameManager::lastResult(world).enemiesKilled, 1);
}

TEST_F(GameManagerTest, KillsBelowTheTargetOrBeyondItAreCountedAndShown) {
    storedLevel = 2;
    StartMission();
    hooks().EnemyKilled();
    // Far beyond the 1.5 s delay, so a banner wrongly started by the first of two kills would have
    // shown.
    Advance(5);
    EXPECT_FALSE(Shown(gm->MissionCompleteObj));
    hooks().EnemyKilled();
    hooks().EnemyKilled();
    // Kills past the target are not cut off, neither in the label nor in the result.
    EXPECT_EQ(gm->targetText->text, "3/2");
    EXPECT_EQ(GameManager::lastResult(world).enemiesKilled, 3);
}

TEST_F(GameManagerTest, PauseStopsTimeSwapsHudForPanelAndReleasesTheJoystick) {
    StartMission();
    engine::TouchControls& controls = world.touchControls();
    controls.SetAxis("Joystick", "Vertical", 1);
    gm->PauseGame(true);
    EXPECT_EQ(world.time().timeScale, 0);
    EXPECT_FALSE(Shown(gm->HUD));
    EXPECT_TRUE(Shown(gm->PausePanel));
    // The stick was pushed fully forward; without the reset the player would walk on after the
    // pause.
    EXPECT_EQ(controls.GetAxis("Joystick", "Vertical"), 0);
    EXPECT_EQ(controls.ResetCount("Joystick"), 1);

    gm->PauseGame(false);
    EXPECT_EQ(world.time().timeScale, 1);
    EXPECT_TRUE(Shown(gm->HUD));
    EXPECT_FALSE(Shown(gm->PausePanel));
    // Once for pausing and twice for resuming.
    EXPECT_EQ(controls.ResetCount("Joystick"), 3);

    gm->ShowLevelHelp(true);  // waiting for the player: no pause panel
    EXPECT_EQ(world.time().timeScale, 0);
    EXPECT_TRUE(Shown(gm->Level1Help));
    EXPECT_FALSE(Shown(gm->HUD));
    EXPECT_FALSE(Shown(gm->PausePanel));
    gm->ShowLevelHelp(false);
    EXPECT_EQ(world.time().timeScale, 1);
    EXPECT_FALSE(Shown(gm->Level1Help));
}

TEST_F(GameManagerTest, PausingDuringTheCompletionDelayHoldsIt) {
    storedLevel = 2;
    StartMission();
    hooks().EnemyKilled();
    hooks().EnemyKilled();
    // Uses up 1 s of the 1.5 s delay before the pause.
    Advance(1);
    gm->PauseGame(true);
    Frames(600);
    EXPECT_FALSE(Shown(gm->MissionCompleteObj));
    gm->PauseGame(false);
    // Only the remaining half second has to pass, less one step: the delay goes on from where it
    // stopped and does not start afresh.
    Advance(0.5 - kStep);
    EXPECT_FALSE(Shown(gm->MissionCompleteObj));
    Frames(1);
    EXPECT_TRUE(Shown(gm->MissionCompleteObj));
}

TEST_F(GameManagerTest, LettingThePlayerDieOpensTheFailedSceneOneAndAHalfSecondsLater) {
    StartMission();
    // Sets the state in which the player is offered a rescue: popup open, screen faded, time
    // stopped. LetHimDie has to undo all three.
    gm->SavePopUp->SetActive(true);
    gm->FadeImage->gameObject().SetActive(true);
    world.time().timeScale = 0;
    gm->LetHimDie();
    EXPECT_TRUE(gm->PlayerDead);
    EXPECT_TRUE(player->dead());
    EXPECT_TRUE(log.Contains("die "));
    EXPECT_FALSE(Shown(gm->SavePopUp));
    EXPECT_FALSE(Shown(gm->FadeImage));
    // Time must run again, or the delay before the failed scene would never pass.
    EXPECT_EQ(world.time().timeScale, 1);

    Advance(1.5);  // the load asked for now takes effect at the start of the next frame
    EXPECT_EQ(Scene(), "Theme1");
    Frames(1);
    EXPECT_EQ(Scene(), "LevelFailed");
}

TEST_F(GameManagerTest, HeadShotCountsAndShowsTheBannerForTwoSeconds) {
    StartMission();
    hooks().HeadShot();
    hooks().HeadShot();
    EXPECT_EQ(gm->headShots, 2);
    EXPECT_EQ(GameManager::lastResult(world).headShots, 2);
    EXPECT_TRUE(Shown(gm->headShotAnimObj));
    // The second head shot falls in the same instant as the first, so both banners' two seconds
    // end together.
    Advance(2);
    EXPECT_FALSE(Shown(gm->headShotAnimObj));
}

// Both places that hold counters are checked, the manager's fields and the result kept by world,
// since the latter does not vanish with the scene.
TEST_F(GameManagerTest, ReplayRebuildsTheSameMissionWithFreshCounters) {
    storedLevel = 4;
    StartMission();
    hooks().HeadShot();
    hooks().EnemyKilled();
    gm->Replay();
    Frames(1);
    EXPECT_EQ(Scene(), "Theme1");
    EXPECT_EQ(world.activeScene().buildIndex(), kMissionBuildIndex);
    EXPECT_EQ(gm->headShots, 0);
    EXPECT_EQ(gm->enemiesKilled, 0);
    EXPECT_EQ(GameManager::lastResult(world).headShots, 0);
    EXPECT_EQ(GameManager::lastResult(world).enemiesKilled, 0);

    gm->Home();
    Frames(1);
    EXPECT_EQ(Scene(), "Menu");
}

// Both conditions are needed. The editor's number makes it mission 1 while the saved one differs:
// saved 4 still opens the tutorial, saved 5 does not, and mission 2 never does in these rows.
TEST_F(GameManagerTest, TutorialOpensOnlyInMissionOneWhileTheSavedMissionIsFourOrLower) {
    struct Row {
        bool testLevel;
        int editorLevel, storedLevel;
        bool tutorial;
    };
    for (const Row& row :
         {Row{false, 0, 1, true}, Row{true, 1, 4, true}, Row{true, 1, 5, false}, Row{false, 0, 2, false}}) {
        SCOPED_TRACE("saved mission " + std::to_string(row.storedLevel));
        testLevel = row.testLevel;
        editorLevel = row.editorLevel;
        storedLevel = row.storedLevel;
        StartMission();
        EXPECT_EQ(Shown(gm->Help1), row.tutorial);
        // The icon for the next weapon stays hidden while the tutorial is on; hideShootHelp brings
        // it back.
        EXPECT_EQ(Shown(gm->nextwepIcon), !row.tutorial);
    }
}

// Adds a tap to the mission fixture for the panels that close on touch.
class GameManagerTutorialTest : public MissionTest {
protected:
    // The touch begins in one frame and ends in the next, so the manager sees both phases. Only x
    // matters to these tests; y is fixed.
    void Tap(float x) {
        world.input().FeedTouch(0, {x, 300}, engine::TouchPhase::Began);
        Frames(1);
        world.input().FeedTouch(0, {x, 300}, engine::TouchPhase::Ended);
        Frames(1);
    }
};

TEST_F(GameManagerTutorialTest, PanelsCloseByHalfOfTheScreenAndTheMiddleClosesNothing) {
    app.screen().width = 1281;  // the half is truncated to 640
    storedLevel = 1;
    StartMission();
    // Exactly on the middle, which belongs to neither half; the tap at 100 is in the wrong half
    // for this panel.
    Tap(640);
    Tap(100);
    EXPECT_TRUE(Shown(gm->Help1));
    // The smallest step past the middle: Help1 closes on the right half.
    Tap(640.5f);
    EXPECT_FALSE(Shown(gm->Help1));
    Advance(1);
    ASSERT_TRUE(Shown(gm->Help2));

    // The halves swap for Help2: 900 is now the wrong side, and 639.5 closes it.
    Tap(640);
    Tap(900);
    EXPECT_TRUE(Shown(gm->Help2));
    Tap(639.5f);
    EXPECT_FALSE(Shown(gm->Help2));
    Advance(2);
    EXPECT_TRUE(Shown(gm->Help3));
    // Help3 and Help4 stop the game while they are open, unlike the first two, through which time
    // goes on.
    EXPECT_EQ(world.time().timeScale, 0);

    gm->hideShootHelp();
    EXPECT_FALSE(Shown(gm->Help3));
    EXPECT_TRUE(Shown(gm->nextwepIcon));
    EXPECT_EQ(world.time().timeScale, 1);
    // These two seconds can pass only because hideShootHelp has set time running again.
    Advance(2);
    EXPECT_TRUE(Shown(gm->Help4));
    EXPECT_EQ(world.time().timeScale, 0);
    gm->hideSwitchHelp();
    EXPECT_FALSE(Shown(gm->Help4));
    EXPECT_EQ(world.time().timeScale, 1);
}

// At a desk nothing touches the screen: the mouse turns the view through the
// look pad and the keys push the movement stick.
TEST_F(GameManagerTutorialTest, TurningTheViewAndWalkingAnswerTheirHalvesPanels) {
    storedLevel = 1;
    StartMission();
    engine::TouchControls& controls = world.touchControls();
    controls.SetAxis("Joystick", "Vertical", 1);
    Frames(1);
    EXPECT_TRUE(Shown(gm->Help1)) << "walking is not looking";
    controls.Reset("Joystick");
    // A small negative value is enough: the direction of the look does not matter.
    controls.SetAxis("Touchpad", "Horizontal", -0.3f);
    Frames(1);
    EXPECT_FALSE(Shown(gm->Help1));
    Advance(1);
    ASSERT_TRUE(Shown(gm->Help2));
    // The look pad is still held at -0.3 here, so a panel that answered to any input would close.
    Frames(1);
    EXPECT_TRUE(Shown(gm->Help2)) << "looking is not walking";
    controls.Reset("Touchpad");
    // Sideways movement counts as walking too, not just the forward axis.
    controls.SetAxis("Joystick", "Horizontal", 0.5f);
    Frames(1);
    EXPECT_FALSE(Shown(gm->Help2));
}

TEST_F(GameManagerTutorialTest, OtherMissionsDoNotExamineTouches) {
    storedLevel = 2;
    StartMission();
    // Switched on by hand, as mission 2 does not open it; only then can the tap show that touches
    // are ignored.
    gm->Help1->SetActive(true);
    Tap(1200);
    EXPECT_TRUE(Shown(gm->Help1));
}

}  // namespace
}  // namespace missiontest
