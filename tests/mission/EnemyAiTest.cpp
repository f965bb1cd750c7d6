/*
 * Tests an enemy that takes 1 hit point from the player at fixed times and turns towards its
 * target. Time moves in steps of kStep, and the timing checks look one step before a blow is due
 * and again on the step itself, so a blow one frame early or late fails. Enemies are set up while
 * inactive and then switched on, because their clock starts at enabling. The last test ties the
 * blows to the flash, streak and sound of kit::EnemyShot.
 */
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "mission/EnemyAi.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Renderer.h"
#include "platform/kit/Enemy.h"

namespace missiontest {
namespace {

class EnemyAiTest : public MissionTest {
protected:
    // Returns the enemy still switched off, so the caller decides when its clock starts. The
    // target is an object of its own at `targetAt`; speed is in radians per second.
    EnemyAi& MakeEnemy(float speed, engine::Vec3 targetAt) {
        engine::GameObject& aim = world.CreateObject("Aim");
        aim.transform().SetLocalPosition(targetAt);
        engine::GameObject& body = world.CreateObject("Enemy");
        // Comes before AddComponent, so that the component is not enabled before its speed and
        // target are set.
        body.SetActive(false);
        EnemyAi& ai = body.AddComponent<EnemyAi>();
        ai.speed = speed;
        ai.target = &aim.transform();
        return ai;
    }
};

TEST_F(EnemyAiTest, HurtsThePlayerOneSecondAfterEnablingThenEveryThreeSeconds) {
    StartMission();
    EnemyAi& ai = MakeEnemy(0, {0, 0, 10});
    ai.gameObject().SetActive(true);
    Advance(1 - kStep);
    EXPECT_FLOAT_EQ(player->hitPoints, 100);
    Frames(1);
    EXPECT_FLOAT_EQ(player->hitPoints, 99);
    EXPECT_EQ(gm->HealthText->text, "99/100");
    Advance(3 - kStep);
    EXPECT_FLOAT_EQ(player->hitPoints, 99);
    Frames(1);
    EXPECT_FLOAT_EQ(player->hitPoints, 98);

    gm->PauseGame(true);
    // About 15 seconds' worth of frames, enough for several blows if the pause did not hold the
    // timer.
    Frames(1000);
    gm->PauseGame(false);
    // The full three seconds are still to run, since the pause began right after a blow.
    Advance(3 - kStep);
    EXPECT_FLOAT_EQ(player->hitPoints, 98);
    Frames(1);
    EXPECT_FLOAT_EQ(player->hitPoints, 97);

    ai.Die();
    EXPECT_TRUE(log.Contains("Dead"));
    // Long enough for three more blows, had the timer lived on after death.
    Advance(10);
    EXPECT_FLOAT_EQ(player->hitPoints, 97);
}

TEST_F(EnemyAiTest, TurnsOnlyAboutTheVerticalAtMostItsSpeed) {
    StartMission();
    constexpr float kQuarterTurnPerSecond = engine::kPi / 2;
    // A quarter turn per second for a quarter of a second: pi/2 * 0.25 = pi/8, or 22.5 degrees.
    const float eighth = engine::kPi / 8;
    struct Row {
        const char* what;
        float speed;
        engine::Vec3 target;
        float timeScale;
        engine::Vec3 facing;  // after a quarter of a second
    };
    // An enemy starts out facing +z. A high speed must stop at the target's direction and not
    // swing past it, and a target straight above gives no horizontal direction, so the facing
    // stays.
    const Row rows[] = {
        {"partway", kQuarterTurnPerSecond, {10, 0, 0}, 1, {std::sin(eighth), 0, std::cos(eighth)}},
        {"all the way, height ignored", 100, {10, 5, 0}, 1, {1, 0, 0}},
        {"speed 0", 0, {10, 0, 0}, 1, {0, 0, 1}},
        {"paused", 100, {10, 0, 0}, 0, {0, 0, 1}},
        {"straight above", 100, {0, 10, 0}, 1, {0, 0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EnemyAi& ai = MakeEnemy(row.speed, row.target);
        ai.gameObject().SetActive(true);
        world.time().timeScale = row.timeScale;
        // One long frame instead of many short ones, so the turn is a single step of speed times
        // 0.25.
        Frames(1, 0.25f);
        // Restored at once, or the rows after "paused" would stand still as well.
        world.time().timeScale = 1;
        engine::Vec3 facing = ai.transform().forward();
        EXPECT_NEAR(facing.x, row.facing.x, 1e-4f);
        EXPECT_NEAR(facing.y, row.facing.y, 1e-4f);
        EXPECT_NEAR(facing.z, row.facing.z, 1e-4f);
        world.Destroy(ai.gameObject());
        Frames(1);
    }
}

// A sentry as the scene makes it, with the look of its shots: each blow of its wearing-down, at
// 1 s, 4 s and 7 s, is its shot in the same frame, a flash at its weapon, a streak to the player
// and its sound; the flash is gone a few frames later, and no shot comes between the blows.
TEST_F(EnemyAiTest, EachBlowOfTheWearingDownIsShownAsTheSentrysShotInTheSameFrame) {
    StartMission();
    // Off to one side, so that a streak pointing merely straight ahead would not pass.
    player->transform().SetPosition({3, 0, -8});
    engine::GameObject& body = world.CreateObject("Sentry");
    body.SetActive(false);
    body.transform().SetPosition({0, 0, 10});
    kit::EnemyShot& shot = body.AddComponent<kit::EnemyShot>();
    shot.muzzle = {0, 1.3f, 0.5f};
    shot.sound = std::make_shared<engine::AudioClip>(engine::AudioClip{"sentry-shot.wav", 0.3f});
    shot.muzzleFlash = &world.CreateObject("Flash", &body);
    shot.streak = &world.CreateObject("Streak", &body);
    shot.streak->AddComponent<engine::Renderer>(engine::Renderer::Shape::Box, engine::Vec3{0.03f, 0.03f, 1},
                                                engine::Color::White());
    const auto& voice = body.AddComponent<engine::AudioSource>();
    EnemyAi& ai = body.AddComponent<EnemyAi>();
    ai.target = &player->transform();
    body.SetActive(true);

    // Blows and shots are noted separately, so that either one without the other makes the lists
    // differ.
    std::vector<int> blowFrames, shotFrames;
    // 512 frames, which takes in the blow at 7 s and ends before the next at 10 s.
    for (int frame = 1; frame <= static_cast<int>(8 / kStep); ++frame) {
        const float before = player->hitPoints;
        const int shots = shot.shots();
        Frames(1);
        if (player->hitPoints < before) blowFrames.push_back(frame);
        if (shot.shots() == shots) continue;
        shotFrames.push_back(frame);
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_TRUE(shot.muzzleFlash->activeSelf());
        EXPECT_TRUE(shot.streak->activeSelf());
        EXPECT_EQ(voice.playCount(), shot.shots());
        EXPECT_EQ(voice.playingClip()->name, "sentry-shot.wav");
        // The muzzle is an offset in the sentry's own space; it is turned with the sentry's body
        // before its position is added.
        const engine::Vec3 muzzle = body.transform().position() + body.transform().rotation() * shot.muzzle;
        EXPECT_LT(engine::Distance(shot.from(), muzzle), 1e-4f);
        // Shots aim 1.2 above the player's position, not at the feet.
        const engine::Vec3 chest = player->transform().position() + engine::Vec3{0, 1.2f, 0};
        EXPECT_GT(engine::Dot(shot.streak->transform().forward(), (chest - muzzle).Normalized()), 0.999f);
        // The box is 1 long, so its z scale is its length: the way from muzzle to chest less 1.5.
        EXPECT_NEAR(shot.streak->transform().localScale().z, engine::Distance(muzzle, chest) - 1.5f, 1e-3f);
        Frames(static_cast<int>(0.1f / kStep));
        // The frames just run must be counted here too, 6 of them as 6.4 is cut down, or each
        // later blow would be noted 6 frames too early.
        frame += static_cast<int>(0.1f / kStep);
        EXPECT_FALSE(shot.muzzleFlash->activeSelf());
        EXPECT_FALSE(shot.streak->activeSelf());
    }
    const std::vector<int> expected{64, 256, 448};  // 1 s, 4 s, 7 s at 64 steps a second
    EXPECT_EQ(blowFrames, expected);
    EXPECT_EQ(shotFrames, expected);
    EXPECT_FLOAT_EQ(player->hitPoints, 97);
}

}  // namespace
}  // namespace missiontest
