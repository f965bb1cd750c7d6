/*
 * Moves one finger over the screen, one frame for each touch event, and reads the look rate it
 * gives. A drag must begin right of the middle to count, and its rate comes from the distance
 * moved since the last frame.
 */
#include <gtest/gtest.h>

#include "MissionFixture.h"

namespace missiontest {
namespace {

class TouchDragControllTest : public MissionTest {
protected:
    TouchDragControllTest() { withDrag = true; }
    void Touch(float x, engine::TouchPhase phase) {
        world.input().FeedTouch(0, {x, 360}, phase);
        Frames(1);
    }
};

TEST_F(TouchDragControllTest, ATenthOfTheWidthInOneFrameLooksAtRateOne) {
    StartMission();
    Touch(800, engine::TouchPhase::Began);
    EXPECT_TRUE(drag->Dragging);
    // 128 of 1280 pixels is a tenth of the width, which gives a rate of 1.
    Touch(928, engine::TouchPhase::Moved);
    EXPECT_NEAR(input->lookX, 1, 1e-5f);
    EXPECT_NEAR(input->lookY, 0, 1e-5f);
    EXPECT_FLOAT_EQ(drag->TouchPos.x, 928);

    Touch(928, engine::TouchPhase::Ended);
    EXPECT_FALSE(drag->Dragging);
    EXPECT_EQ(input->lookX, 0);
    EXPECT_EQ(drag->X1, 0);
    EXPECT_EQ(drag->X2, 0);
}

TEST_F(TouchDragControllTest, LookIsClampedToFour) {
    StartMission();
    Touch(700, engine::TouchPhase::Began);
    // 570 / 1280 is about 0.445 of the width, a rate of 4.45 before the clamp.
    Touch(1270, engine::TouchPhase::Moved);
    EXPECT_FLOAT_EQ(input->lookX, 4);
}

TEST_F(TouchDragControllTest, DragsLeftOfTheMiddleAreIgnored) {
    StartMission();
    // 640 is the exact middle of the width and still counts as left.
    for (float x : {500.0f, 640.0f}) {
        SCOPED_TRACE(x);
        Touch(x, engine::TouchPhase::Began);
        EXPECT_FALSE(drag->Dragging);
        Touch(x - 128, engine::TouchPhase::Moved);
        EXPECT_EQ(input->lookX, 0);
        Touch(x - 128, engine::TouchPhase::Ended);
    }
}

}  // namespace
}  // namespace missiontest
