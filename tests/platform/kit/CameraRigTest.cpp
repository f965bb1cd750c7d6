#include <gtest/gtest.h>

#include "KitFixture.h"
#include "platform/kit/CameraRig.h"
#include "platform/kit/InputRecord.h"

namespace kittest {
namespace {

using CameraRigTest = KitTest;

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

}  // namespace
}  // namespace kittest
