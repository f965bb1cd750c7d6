/*
 * Drives kit::Movement by writing the fields of an InputRecord, running frames and reading back
 * where the body went. The fixture puts controller, input, player and movement on one object over
 * a floor; Walk then measures the distance together with the physics time it took, so speeds can
 * be compared without counting steps. Player hit points, the fake mission's playerDead and the
 * world's time scale decide whether the input takes effect.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <utility>

#include "KitFixture.h"
#include "platform/kit/InputRecord.h"
#include "platform/kit/Movement.h"
#include "platform/kit/Player.h"

namespace kittest {
namespace {

using engine::Vec3;

class MovementTest : public KitTest {
protected:
    MovementTest() {
        Floor();
        body.tag = "Player";
        controller = &body.AddComponent<kit::CharacterController>();
        input = &body.AddComponent<kit::InputRecord>();
        player = &body.AddComponent<kit::Player>();
        movement = &body.AddComponent<kit::Movement>();
        movement->cameraPivot = &pivot.transform();
        Frames(2);  // started and standing on the floor
    }
    // Ground covered in `frames` frames and the game time the physics stepped meanwhile.
    std::pair<Vec3, float> Walk(int frames) {
        Vec3 from = body.transform().position();
        // Physics advances in fixed steps that need not line up with frames, so 60 frames may
        // cover a little more or less than a second of movement.
        double since = world.time().fixedTime;
        Frames(frames);
        return {body.transform().position() - from, static_cast<float>(world.time().fixedTime - since)};
    }
    float Yaw() const { return body.transform().eulerAngles().y; }

    engine::GameObject& body = world.CreateObject("Player");
    engine::GameObject& pivot = world.CreateObject("Pivot", &body);
    kit::CharacterController* controller;
    kit::InputRecord* input;
    kit::Player* player;
    kit::Movement* movement;
};

TEST_F(MovementTest, InputMovesRelativeToTheFacingAtTheSpeedOfTheGait) {
    struct Case {
        float yaw, moveX, moveY;
        bool sprint, crouch;
        Vec3 velocity;  // metres per second, east and north
    };
    const Case cases[] = {
        {0, 0, 1, false, false, {0, 0, 4}},        // walk north
        {90, 0, 1, false, false, {4, 0, 0}},       // facing east
        {0, 1, 0, false, false, {4, 0, 0}},        // strafe right
        {90, 1, 0, false, false, {0, 0, -4}},      // facing east, right is south
        {0, 0, 1, true, false, {0, 0, 7}},         // sprint
        {0, 0, -1, true, false, {0, 0, -4}},       // no sprinting backwards
        {0, 0, 1, true, true, {0, 0, 2}},          // crouched
        {0, 3, 4, false, false, {2.4f, 0, 3.2f}},  // over-long input is cut to full speed
    };
    // The body is not put back between cases, so each pass sets all inputs again and relies on
    // Walk's differences. The last row has length 5 and is scaled to 0.6 and 0.8, which times 4
    // gives 2.4 and 3.2.
    for (const Case& c : cases) {
        body.transform().SetEulerAngles({0, c.yaw, 0});
        input->moveX = c.moveX;
        input->moveY = c.moveY;
        input->sprintHold = c.sprint;
        movement->crouched = c.crouch;
        auto [moved, seconds] = Walk(60);
        Vec3 expected = c.velocity * seconds;
        EXPECT_NEAR(moved.x, expected.x, 0.01f) << c.yaw << " " << c.moveX << " " << c.moveY;
        EXPECT_NEAR(moved.z, expected.z, 0.01f) << c.yaw << " " << c.moveX << " " << c.moveY;
        EXPECT_NEAR(body.transform().position().y, 0, 1e-3f);
    }
}

TEST_F(MovementTest, InputIsHeldWhileThePlayerIsDownOrTheMissionLetItDie) {
    struct Case {
        float hitPoints;
        bool playerDead;
        bool moves;
    };
    // The threshold lies at 1: exactly 1 already counts as down, 1.5 does not. playerDead holds
    // the input even at 100 hit points.
    const Case cases[] = {
        {100, false, true},   {1.5f, false, true}, {1, false, false},
        {0.5f, false, false}, {100, true, false},  {0.5f, true, false},
    };
    input->moveY = 1;
    for (const Case& c : cases) {
        player->hitPoints = c.hitPoints;
        mission.playerDead = c.playerDead;
        auto [moved, seconds] = Walk(30);
        // If no time had passed, the rows that expect no movement would pass without testing
        // anything.
        ASSERT_GT(seconds, 0);
        EXPECT_EQ(moved.z > 1, c.moves) << c.hitPoints << " " << c.playerDead;
        EXPECT_EQ(movement->inputY != 0, c.moves) << c.hitPoints << " " << c.playerDead;
    }
}

TEST_F(MovementTest, StoppedTimeHoldsWalkingAndLooking) {
    world.time().timeScale = 0;
    input->moveY = 1;
    input->lookX = 1;
    input->lookY = 1;
    auto [moved, seconds] = Walk(30);
    EXPECT_EQ(seconds, 0);
    EXPECT_EQ(moved, Vec3{});
    EXPECT_FLOAT_EQ(Yaw(), 0);
    EXPECT_EQ(movement->pitch(), 0);
}

TEST_F(MovementTest, LookInputTurnsTheBodyAndPitchesThePivotWithinItsLimit) {
    input->lookX = 1;
    Frames(30);  // half a second at 120 degrees per second
    EXPECT_NEAR(Yaw(), 60, 0.01f);

    input->lookX = 0;
    input->lookY = 1;
    Frames(60);
    EXPECT_FLOAT_EQ(movement->pitch(), -80);  // looking up, stopped at the limit
    EXPECT_NEAR(pivot.transform().localEulerAngles().x, 280, 0.01f);
    input->lookY = -0.5f;
    // Half input for half a second turns 0.5 * 120 * 0.5 = 30 degrees, from -80 to -50. The stored
    // pitch itself is clamped: had it run on to -120 unseen, the view would still be at the limit
    // now.
    Frames(30);
    EXPECT_NEAR(movement->pitch(), -50, 0.01f);

    player->hitPoints = 0.5f;  // the revive offer: the view still turns
    input->lookX = 1;
    Frames(30);
    EXPECT_NEAR(Yaw(), 120, 0.01f);
    mission.playerDead = true;  // let die: it no longer does
    Frames(30);
    EXPECT_NEAR(Yaw(), 120, 0.01f);
}

TEST_F(MovementTest, JumpLeavesTheGroundAndLandsAgain) {
    ASSERT_TRUE(controller->isGrounded());
    input->jumpPress = true;
    Frames(1);
    input->jumpPress = false;
    float peak = 0;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        peak = std::max(peak, body.transform().position().y);
    }
    // A jump speed of 4.5 rises 20.25 / 19.62, about 1.03 m. The flight lasts 2 * 4.5 / 9.81,
    // about 0.92 s or 55 frames, so the 90 frames cover the landing.
    EXPECT_NEAR(peak, 4.5f * 4.5f / (2 * 9.81f), 0.1f);
    EXPECT_NEAR(body.transform().position().y, 0, 1e-3f);
    EXPECT_TRUE(controller->isGrounded());
}

TEST_F(MovementTest, TheGroundWalkedCountsOnlyWhatTheFeetCoverOnTheGround) {
    input->moveY = 1;
    auto [moved, seconds] = Walk(60);
    EXPECT_NEAR(movement->walked, moved.z, 0.01f);
    EXPECT_NEAR(movement->groundSpeed, 4, 0.01f);
    // Into a wall: the input pushes, the feet go nowhere.
    Box("Wall", {0, 1, body.transform().position().z + 0.6f}, {10, 2, 0.2f});
    // These frames let the body close the last gap to the wall, so the reading after them starts
    // from a standstill.
    Frames(30);
    const float atTheWall = movement->walked;
    Frames(30);
    EXPECT_NEAR(movement->walked, atTheWall, 1e-3f);
    EXPECT_NEAR(movement->groundSpeed, 0, 1e-3f);
    // In the air: no ground covered, though the body flies on.
    input->moveY = -1;
    input->jumpPress = true;
    Frames(1);
    input->jumpPress = false;
    Frames(10);
    EXPECT_FALSE(controller->isGrounded());
    EXPECT_EQ(movement->groundSpeed, 0);
    const float takeOff = movement->walked;
    // This ends about 21 frames after take-off in a flight of some 55, so the body is still in the
    // air when the count is compared.
    Frames(10);
    EXPECT_EQ(movement->walked, takeOff);
}

}  // namespace
}  // namespace kittest
