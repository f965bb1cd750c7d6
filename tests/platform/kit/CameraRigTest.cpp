/*
 * Checks the camera rig's zoom and the walking bob of the eye. The bob is tested first as plain
 * arithmetic, from distance walked and sway to an offset, and then on a full player, where input
 * drives the movement and the rig turns it into an eye offset. That offset shows in the eye
 * position and, halved, in the weapons, but not in the camera's transform.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "KitFixture.h"
#include "platform/kit/CameraRig.h"
#include "platform/kit/InputRecord.h"
#include "platform/kit/Movement.h"
#include "platform/kit/Player.h"

namespace kittest {
namespace {

using CameraRigTest = KitTest;

// No frame is stepped between the changes, so the field of view has to follow the input record at
// the moment it is read.
TEST_F(CameraRigTest, AimingDownTheSightsZoomsTheView) {
    engine::GameObject& player = world.CreateObject("Player");
    kit::InputRecord& input = player.AddComponent<kit::InputRecord>();
    kit::CameraRig& rig = world.CreateObject("Camera", &player).AddComponent<kit::CameraRig>();
    EXPECT_FLOAT_EQ(rig.currentFieldOfView(), rig.fieldOfView) << "without an input record, never zoomed";
    rig.input = &input;
    input.zoomHold = true;
    EXPECT_FLOAT_EQ(rig.currentFieldOfView(), rig.zoomFieldOfView);
    input.zoomHold = false;
    EXPECT_FLOAT_EQ(rig.currentFieldOfView(), rig.fieldOfView);
}

TEST(HeadBobTest, NoSwayNoBobAndTheBobStaysWithinItsReachEveryStride) {
    const kit::HeadBob bob;
    // A stride is two steps. The dip repeats with each step, but the lean changes sides, so the
    // whole offset repeats only after both feet.
    const float stride = 2 * bob.stepLength;
    // Covers three strides in small increments, so the limits are checked between the marked
    // points too.
    for (float walked = 0; walked < 3 * stride; walked += 0.05f) {
        EXPECT_EQ(bob.Offset(walked, 0).x, 0) << walked;
        EXPECT_EQ(bob.Offset(walked, 0).y, 0) << walked;
        const engine::Vec3 full = bob.Offset(walked, 1);
        EXPECT_LE(std::fabs(full.x), bob.sideways + 1e-6f) << walked;
        EXPECT_LE(full.y, 1e-6f) << "the eye only dips";
        EXPECT_GE(full.y, -bob.height - 1e-6f) << walked;
        EXPECT_EQ(full.z, 0);
        const engine::Vec3 next = bob.Offset(walked + stride, 1);
        EXPECT_NEAR(next.x, full.x, 1e-5f) << "a stride later, the same place: " << walked;
        EXPECT_NEAR(next.y, full.y, 1e-5f) << walked;
        const engine::Vec3 half = bob.Offset(walked, 0.5f);
        EXPECT_NEAR(half.y, full.y / 2, 1e-6f) << "the sway scales it";
    }
    // In steps walked: at 0.5 the eye is lowest and leans to one side, at 1 it is level again, and
    // at 1.5 it leans to the other side.
    EXPECT_NEAR(bob.Offset(bob.stepLength / 2, 1).y, -bob.height, 1e-6f) << "deepest in mid-step";
    EXPECT_NEAR(bob.Offset(bob.stepLength / 2, 1).x, bob.sideways, 1e-6f) << "leaning onto the first foot";
    EXPECT_NEAR(bob.Offset(bob.stepLength * 1.5f, 1).x, -bob.sideways, 1e-6f) << "then onto the second";
    EXPECT_NEAR(bob.Offset(bob.stepLength, 1).y, 0, 1e-6f) << "back up as the foot lands";
}

// The 4 passed below is the walking speed. Sway is the ground speed divided by it, capped at 1,
// and halved when crouching: 2 / 4 gives 0.5 upright and 0.25 crouched, while a sprint at 7 stays
// at 1.
TEST(HeadBobTest, TheGaitSetsTheSway) {
    const kit::HeadBob bob;
    struct Case {
        const char* gait;
        float groundSpeed;
        bool crouching;
        float sway;
    };
    const Case cases[] = {
        {"standing", 0, false, 0},           {"walking", 4, false, 1},
        {"strolling", 2, false, 0.5f},       {"sprinting", 7, false, 1},
        {"crouching along", 2, true, 0.25f}, {"crouched still", 0, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(bob.SwayFor(c.groundSpeed, 4, c.crouching), c.sway, 1e-6f) << c.gait;
}

// The rig on a walking player: the eye bobs while the feet carry it, settles once they stop,
// and the weapons sway with it by half while the camera, where shots leave from, stays put.
TEST_F(CameraRigTest, TheEyeBobsWhileThePlayerWalksAndSettlesWhenItStops) {
    Floor();
    engine::GameObject& player = world.CreateObject("Player");
    player.tag = "Player";
    player.AddComponent<kit::CharacterController>();
    kit::InputRecord& input = player.AddComponent<kit::InputRecord>();
    player.AddComponent<kit::Player>();
    kit::Movement& movement = player.AddComponent<kit::Movement>();
    engine::GameObject& camera = world.CreateObject("Camera", &player);
    camera.transform().SetLocalPosition({0, 1.6f, 0});
    engine::GameObject& weapons = world.CreateObject("Weapons", &camera);
    kit::CameraRig& rig = camera.AddComponent<kit::CameraRig>();
    // The rig gets its movement and weapons from these assignments, so they are made before the
    // first frame.
    rig.movement = &movement;
    rig.weaponObj = &weapons;
    Frames(2);
    EXPECT_EQ(rig.bobOffset().y, 0) << "standing";

    input.moveY = 1;
    float deepest = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // The offset is negative when the eye dips, so the smallest value is the deepest.
        deepest = std::min(deepest, rig.bobOffset().y);
        EXPECT_NEAR(weapons.transform().localPosition().y, rig.bobOffset().y / 2, 1e-6f);
        EXPECT_NEAR(camera.transform().localPosition().y, 1.6f, 1e-6f);
    }
    // Frames need not fall exactly on the lowest point of a step, so 80 percent of the full height
    // is enough.
    EXPECT_LT(deepest, -0.8f * rig.bob.height) << "a walk dips the eye";
    const engine::Vec3 eye = rig.eyePosition(), cam = camera.transform().position();
    // The eye stands apart from the camera by exactly the bob.
    EXPECT_NEAR(eye.y - cam.y, rig.bobOffset().y, 1e-5f);

    input.moveY = 0;
    // The sway needs some frames to die away, and the weapons must come to rest with the eye.
    Frames(30);
    EXPECT_NEAR(rig.bobOffset().x, 0, 1e-6f) << "stopped, the eye settles";
    EXPECT_NEAR(rig.bobOffset().y, 0, 1e-6f);
    EXPECT_NEAR(weapons.transform().localPosition().y, 0, 1e-6f);
}

}  // namespace
}  // namespace kittest
