/*
 * Checks the enemy's two jobs: hurting the player at fixed intervals of game time and turning
 * towards a target. Both tests start the mission first and switch the enemy on when its fields are
 * set.
 */
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "mission/EnemyAi.h"

namespace missiontest {
namespace {

class EnemyAiTest : public MissionTest {
protected:
    EnemyAi& MakeEnemy(float speed, engine::Vec3 targetAt) {
        engine::GameObject& aim = world.CreateObject("Aim");
        aim.transform().SetLocalPosition(targetAt);
        engine::GameObject& body = world.CreateObject("Enemy");
        // The body is inactive while it is put together, so the component first runs with its
        // speed and target in place.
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
    // Stops one frame short of the second, so that the next frame must be the one that hurts. The
    // same pattern checks the later hits.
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
    // The paused frames must not count towards the next hit, which still comes three full seconds
    // of game time after the last.
    Frames(1000);
    gm->PauseGame(false);
    Advance(3 - kStep);
    EXPECT_FLOAT_EQ(player->hitPoints, 98);
    Frames(1);
    EXPECT_FLOAT_EQ(player->hitPoints, 97);

    ai.Die();
    EXPECT_TRUE(log.Contains("Dead"));
    // Ten seconds would hold three more hits if dying did not stop them.
    Advance(10);
    EXPECT_FLOAT_EQ(player->hitPoints, 97);
}

TEST_F(EnemyAiTest, TurnsOnlyAboutTheVerticalAtMostItsSpeed) {
    StartMission();
    constexpr float kQuarterTurnPerSecond = engine::kPi / 2;
    const float eighth = engine::kPi / 8;
    struct Row {
        const char* what;
        float speed;
        engine::Vec3 target;
        float timeScale;
        engine::Vec3 facing;  // after a quarter of a second
    };
    // Speed is in radians per second. A quarter turn per second for 0.25 seconds gives 22.5
    // degrees, which is pi / 8, out of the 90 to the target. At 100 the turn would overshoot, so
    // it must stop at the target. A target straight above has no horizontal direction, and the
    // enemy keeps facing forward.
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
        Frames(1, 0.25f);
        // Restores the time scale, so that the paused row does not carry over into the next.
        world.time().timeScale = 1;
        engine::Vec3 facing = ai.transform().forward();
        EXPECT_NEAR(facing.x, row.facing.x, 1e-4f);
        EXPECT_NEAR(facing.y, row.facing.y, 1e-4f);
        EXPECT_NEAR(facing.z, row.facing.z, 1e-4f);
        world.Destroy(ai.gameObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace missiontest
