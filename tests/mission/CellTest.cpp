/*
 * Takes the cell through its states, from static to activated, charged and collected, and checks
 * what each change does to the HUD, the arrow, the sounds, the effects and the enemies. Contact
 * with the player brings up a prompt and pauses the game; the prompt's button leads to the
 * manager's cellActions, which moves the cell on according to its state. Charging runs on game
 * time for 120 seconds. Some tests walk the player in and let the physics report the contact,
 * while others set the state or send the trigger directly to reach one case quickly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "MissionFixture.h"
#include "mission/Cell.h"
#include "mission/DirectionManager.h"
#include "platform/engine/Audio.h"
#include "platform/kit/Enemy.h"
#include "platform/kit/Physics.h"

namespace missiontest {
namespace {

constexpr engine::Vec3 kCellPosition{60, 0, 0};

std::shared_ptr<const engine::AudioClip> Clip(const char* name, float length) {
    return std::make_shared<const engine::AudioClip>(engine::AudioClip{name, length});
}

// Mission 3 with a cell 30 m east of the player, its arrow rig, the kit's
// physics and a registry with one far-off enemy already hunting.
class CellTest : public MissionTest {
protected:
    void SetUp() override {
        StartMission();
        world.CreateObject("Physics").AddComponent<kit::PhysicsWorld>();
        playerObject->AddComponent<kit::CharacterController>();
        world.CreateObject("Registry").AddComponent<kit::NpcRegistry>();
        // This enemy hunts from the start, so that a test can see the hunt called off once the
        // cell is collected.
        hunter = &Enemy("Hunter", nullptr, {30, 0, 500});
        hunter->huntPlayer = true;

        engine::GameObject& object = world.CreateObject("Cell");
        object.transform().SetLocalPosition(kCellPosition);
        object.AddComponent<kit::BoxCollider>(engine::Vec3{4, 4, 4}, true);
        cell = &object.AddComponent<Cell>();
        cell->CellObj = &world.CreateObject("Model", &object);
        cell->ParticleCharging = &world.CreateObject("Charging", &object);
        cell->ParticleActive = &world.CreateObject("Active", &object);
        cell->ChargeClip = Clip("charge.wav", 2);
        cell->ChargeLoop = Clip("charge-loop.wav", 3);
        cell->ReadyClip = Clip("ready.wav", 1);
        cell->CollectClip = Clip("collect.wav", 1);
        engine::GameObject& defenders = world.CreateObject("Defenders");
        // The group is switched off before the defender is created in it, so the defender stays
        // inactive until the cell is activated.
        defenders.SetActive(false);
        defender = &Enemy("Defender", &defenders, {100, 0, 100});
        cell->CellRegionNPCs = &defenders;

        engine::GameObject& rig = world.CreateObject("ArrowRig");
        arrow = &rig.AddComponent<DirectionManager>();
        arrow->Player = &playerObject->transform();
        arrow->ArrowObj = &world.CreateObject("Arrow", &rig);
        // One frame lets the new components start before a test looks at them.
        Frames(1);
    }

    // Far off and rooted, so that it never reaches the player while the cell charges.
    kit::EnemyBrain& Enemy(const char* name, engine::GameObject* parent, engine::Vec3 at) {
        engine::GameObject& object = world.CreateObject(name, parent);
        object.transform().SetLocalPosition(at);
        kit::EnemyBrain& brain = object.AddComponent<kit::EnemyBrain>();
        brain.moveSpeed = 0;
        return brain;
    }
    void MovePlayer(engine::Vec3 to) { playerObject->transform().SetPosition(to); }
    // Sends the trigger message straight to the cell, so a test can choose the phase without
    // moving anyone or waiting for a physics step.
    void Contact(engine::TriggerPhase phase) { world.SendTrigger(cell->gameObject(), *playerObject, phase); }
    bool Press(engine::Image* prompt) { return prompt->gameObject().GetComponent<engine::Button>()->Press(); }
    bool ArrowShown() const { return Shown(arrow->ArrowObj); }
    // The pause is read from the time scale, which also stops everything that runs on game time.
    bool Paused() const { return world.time().timeScale == 0; }

    Cell* cell = nullptr;
    DirectionManager* arrow = nullptr;
    kit::EnemyBrain* hunter = nullptr;
    kit::EnemyBrain* defender = nullptr;
};

TEST_F(CellTest, StartsStaticWithItsEffectsHidden) {
    EXPECT_EQ(Cell::instance, cell);
    EXPECT_EQ(cell->State, CellState::Static);
    EXPECT_EQ(cell->timeleft, 120);
    EXPECT_EQ(cell->ASource, cell->gameObject().GetComponent<engine::AudioSource>());
    EXPECT_FALSE(Shown(cell->ParticleCharging));
    EXPECT_FALSE(Shown(cell->ParticleActive));
}

// Follows one charge from start to finish with a pause in the middle. The fill is the elapsed
// share of 120 seconds, so 60 seconds give 0.5.
TEST_F(CellTest, ChargeBarFollowsGameTimeAndAPauseHoldsIt) {
    gm->cellActions();
    ASSERT_EQ(cell->State, CellState::Activated);
    EXPECT_TRUE(Shown(gm->chargingHUD));
    EXPECT_TRUE(Shown(cell->ParticleCharging));
    EXPECT_EQ(cell->ASource->playingClip(), cell->ChargeClip.get());

    Advance(60);
    EXPECT_NEAR(gm->ChargeStatus->fillAmount, 0.5f, 1e-3f);
    // The first charging clip lasts 2 seconds, so by now it has given way to the loop.
    EXPECT_EQ(cell->ASource->playingClip(), cell->ChargeLoop.get());
    EXPECT_TRUE(cell->ASource->loop);
    gm->PauseGame(true);
    Advance(30);
    // The 30 seconds passed while paused must not count: 60 are still left.
    EXPECT_EQ(cell->timeleft, 60);
    EXPECT_NEAR(gm->ChargeStatus->fillAmount, 0.5f, 1e-3f);
    gm->PauseGame(false);

    // At 64 frames a second the remaining 60 seconds take 3840 frames. After 3839 the cell must
    // still be charging, and the next frame completes it. A step of 1/64 is exact in binary, so
    // the sum does not drift.
    Frames(60 * 64 - 1);
    EXPECT_EQ(cell->State, CellState::Activated);
    EXPECT_FALSE(log.Contains("ActivateCell"));
    Frames(1);
    EXPECT_EQ(cell->State, CellState::Charged);
    EXPECT_EQ(cell->timeleft, 0);
    EXPECT_TRUE(log.Contains("ActivateCell"));
    EXPECT_FALSE(Shown(gm->chargingHUD));
    EXPECT_TRUE(Shown(gm->CollectText));
    EXPECT_TRUE(ArrowShown());
    EXPECT_FALSE(Shown(cell->ParticleCharging));
    EXPECT_TRUE(Shown(cell->ParticleActive));
    EXPECT_FALSE(cell->ASource->isPlaying());
    // The ready sound plays from an object of its own at the camera, while the cell's source falls
    // silent.
    engine::GameObject* chime = world.Find("ReadyClip");
    ASSERT_NE(chime, nullptr);
    EXPECT_EQ(chime->transform().position(), kit::CameraRig::main->transform().position());
    EXPECT_EQ(chime->GetComponent<engine::AudioSource>()->playingClip(), cell->ReadyClip.get());
}

TEST_F(CellTest, ChargingSpinsAndBobsTheModelOnlyWhileTimeRuns) {
    engine::Transform& model = cell->CellObj->transform();
    gm->cellActions();
    Frames(64);
    // 64 frames are one second, so the model turns at 40 degrees per second about the vertical.
    EXPECT_NEAR(engine::Angle(model.rotation(), engine::Quat::Euler(0, 40, 0)), 0, 0.1f);
    EXPECT_FLOAT_EQ(model.position().x, kCellPosition.x);

    const float before = model.position().y;
    Frames(1);
    // Each frame adds to the height a step that follows the sine of twice the game time, so the
    // model rises and sinks in turn. The time is read after the frame, when it holds the value
    // that frame used.
    const float rise = 0.006f * static_cast<float>(std::sin(2 * world.time().time));
    EXPECT_NEAR(model.position().y - before, rise, 1e-6f);

    gm->PauseGame(true);
    const engine::Vec3 position = model.position();
    const engine::Quat rotation = model.rotation();
    Frames(30);
    EXPECT_EQ(model.position(), position);
    EXPECT_EQ(engine::Angle(model.rotation(), rotation), 0);
}

TEST_F(CellTest, LeavingTheTriggerShowsTheArrowUnlessChargingOrCollected) {
    struct Row {
        CellState state;
        bool arrow;
    };
    for (const Row& row : {Row{CellState::Static, true}, Row{CellState::Activated, false},
                           Row{CellState::Charged, true}, Row{CellState::Collected, false}}) {
        SCOPED_TRACE("state " + std::to_string(static_cast<int>(row.state)));
        // Hides the arrow before each row, so that one shown by the row before cannot pass for a
        // result.
        arrow->ShowArrow(false);
        cell->State = row.state;
        Contact(engine::TriggerPhase::Exit);
        EXPECT_EQ(ArrowShown(), row.arrow);
    }
    // In this state the player's leaving would show the arrow, so the crate proves that other
    // objects are ignored.
    cell->State = CellState::Static;
    arrow->ShowArrow(false);
    world.SendTrigger(cell->gameObject(), world.CreateObject("Crate"), engine::TriggerPhase::Exit);
    EXPECT_FALSE(ArrowShown());
}

// Plays the whole mission by contact and buttons: walk in, activate, wait, collect. The kill count
// stays 0 to show that the cell alone completes the mission.
TEST_F(CellTest, WalkingInChargingAndCollectingCompletesTheMissionWithNoKills) {
    MovePlayer(kCellPosition);
    // Moving the player reports no contact by itself; the short wait gives the physics a step in
    // which to find him inside.
    Advance(0.1);
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(Shown(gm->CellActivator));
    EXPECT_FALSE(Shown(gm->HUD));
    EXPECT_FALSE(Shown(cell->CellRegionNPCs));

    ASSERT_TRUE(Press(gm->CellActivator));
    EXPECT_EQ(cell->State, CellState::Activated);
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(Shown(gm->CellActivator));
    EXPECT_TRUE(Shown(gm->HUD));
    EXPECT_TRUE(Shown(cell->CellRegionNPCs));
    // Activating wakes the defenders and also sets them on the player; being switched on would not
    // be enough.
    EXPECT_TRUE(defender->huntPlayer);
    EXPECT_FALSE(ArrowShown());

    Advance(120.1);  // charged, and the next physics step finds the player still inside
    EXPECT_EQ(cell->State, CellState::Charged);
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(Shown(gm->CellCollector));
    EXPECT_FALSE(Shown(gm->CollectText));
    EXPECT_FALSE(ArrowShown());

    ASSERT_TRUE(Press(gm->CellCollector));
    EXPECT_EQ(cell->State, CellState::Collected);
    EXPECT_TRUE(cell->collected);
    EXPECT_TRUE(log.Contains("CollectCell"));
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(Shown(gm->CellCollector));
    EXPECT_EQ(gm->enemiesKilled, 0);
    EXPECT_TRUE(Shown(gm->MissionCompleteObj));
    // Completing mission 3 unlocks the fourth.
    EXPECT_EQ(progress::Get(store, progress::LevelsUnlocked), 4);
    EXPECT_FALSE(Shown(cell->CellObj));
    EXPECT_FALSE(Shown(cell->CellRegionNPCs));
    // Collecting also calls off an enemy from outside the cell's own group.
    EXPECT_FALSE(hunter->huntPlayer);
    EXPECT_EQ(cell->ASource->playingClip(), cell->CollectClip.get());
    EXPECT_FALSE(cell->ASource->loop);

    // The level ends two seconds after collecting: at 1.9 the mission scene is still active, and
    // at 2.1 the next one has taken over.
    Advance(1.9);
    EXPECT_EQ(Scene(), "Theme1");
    EXPECT_FALSE(ArrowShown());
    Advance(0.2);
    EXPECT_EQ(Scene(), "LevelComplete");
}

TEST_F(CellTest, ACollectedCellIgnoresContact) {
    // Setting the state directly skips the 120 seconds of charging.
    cell->State = CellState::Charged;
    MovePlayer(kCellPosition);
    Advance(0.1);
    ASSERT_TRUE(Paused());
    ASSERT_TRUE(Press(gm->CellCollector));
    ASSERT_EQ(cell->State, CellState::Collected);
    Advance(0.1);  // the physics reports the switched-off collider as a leave
    for (engine::TriggerPhase phase :
         {engine::TriggerPhase::Enter, engine::TriggerPhase::Stay, engine::TriggerPhase::Exit}) {
        Contact(phase);
    }
    EXPECT_FALSE(ArrowShown());
    EXPECT_FALSE(Shown(gm->CellActivator));
    EXPECT_FALSE(Shown(gm->CellCollector));
    EXPECT_FALSE(Paused());
}

// Both prompts are switched on before each row, so their hiding can be seen even in the two states
// where the button changes nothing else.
TEST_F(CellTest, PromptButtonsActByStateAndAlwaysHideBothPrompts) {
    struct Row {
        CellState before, after;
    };
    for (const Row& row :
         {Row{CellState::Static, CellState::Activated}, Row{CellState::Activated, CellState::Activated},
          Row{CellState::Charged, CellState::Collected}, Row{CellState::Collected, CellState::Collected}}) {
        SCOPED_TRACE("state " + std::to_string(static_cast<int>(row.before)));
        cell->State = row.before;
        gm->CellActivator->gameObject().SetActive(true);
        gm->CellCollector->gameObject().SetActive(true);
        gm->cellActions();
        EXPECT_EQ(cell->State, row.after);
        EXPECT_FALSE(Shown(gm->CellActivator));
        EXPECT_FALSE(Shown(gm->CellCollector));
    }
}

// Collect needs a charged cell, and here the cell is still static. It must leave the state and the
// mission alone and log the state found (1) beside the one required (3). CellReady is likewise
// without effect before charging.
TEST_F(CellTest, ACallOutOfTurnChangesNothing) {
    cell->Collect();
    cell->CellReady();
    EXPECT_EQ(cell->State, CellState::Static);
    EXPECT_FALSE(Shown(gm->MissionCompleteObj));
    EXPECT_TRUE(log.Contains("Cell.Collect: the cell is in state 1, not 3; nothing changes"));
}

}  // namespace
}  // namespace missiontest
