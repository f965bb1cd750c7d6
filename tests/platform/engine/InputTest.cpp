/*
 * Feeds button, back key and touch events to the world's input and checks what a frame sees of
 * them. A fed event waits until the next frame begins, so each test feeds first, runs frames and
 * then reads. Presses and releases show as edges for one frame, and a touch passes through its
 * phases one frame at a time even when its events arrive together. The last test sets the axes of
 * TouchControls directly, without a world.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"

namespace enginetest {
namespace {

using engine::TouchPhase;

class InputTest : public WorldTest {
protected:
    engine::Input& input = world.input();
};

TEST_F(InputTest, ButtonIsDownForExactlyTheFrameAfterTheEvent) {
    input.FeedButton("Fire", true);
    // The event is waiting, and the state changes with the next frame.
    EXPECT_FALSE(input.GetButton("Fire"));
    Frames(1);
    EXPECT_TRUE(input.GetButtonDown("Fire"));
    EXPECT_TRUE(input.GetButton("Fire"));
    Frames(1);
    // The edge lasts one frame, while the held state goes on until a release is fed.
    EXPECT_FALSE(input.GetButtonDown("Fire"));
    EXPECT_TRUE(input.GetButton("Fire"));
    input.FeedButton("Fire", false);
    Frames(1);
    EXPECT_TRUE(input.GetButtonUp("Fire"));
    EXPECT_FALSE(input.GetButton("Fire"));
}

TEST_F(InputTest, BackKeyCountsForOneFrame) {
    input.FeedBackKey();
    Frames(1);
    EXPECT_TRUE(input.GetBackKeyDown());
    // No release is fed for this key; the press runs out by itself.
    Frames(1);
    EXPECT_FALSE(input.GetBackKeyDown());
}

TEST_F(InputTest, TouchRestsBetweenEventsAndLeavesAfterItEnds) {
    input.FeedTouch(0, {100, 50}, TouchPhase::Began);
    Frames(1);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    Frames(1);
    // A frame with no event for a touch that is still down turns its phase to Stationary.
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
    input.FeedTouch(0, {130, 50}, TouchPhase::Moved);
    Frames(1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    // Measured from the position of the frame before: 130 - 100 = 30.
    EXPECT_EQ(input.touches()[0].deltaPosition.x, 30);
    input.FeedTouch(0, {130, 50}, TouchPhase::Ended);
    Frames(1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    // The ended touch was still listed for one frame, so that its lifting could be seen, and is
    // gone now.
    Frames(1);
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, ATouchIsSeenComingDownForAFrameHoweverQuicklyItMovesOrLifts) {
    // A quick drag: down and moved between two frames.
    input.FeedTouch(0, {100, 50}, TouchPhase::Began);
    // The move is merged into the frame of the Began: the phase stays Began, but the position is
    // already the new one.
    input.FeedTouch(0, {120, 50}, TouchPhase::Moved);
    // A tap: down and up between two frames, then down again.
    input.FeedTouch(1, {300, 50}, TouchPhase::Began);
    input.FeedTouch(1, {300, 50}, TouchPhase::Ended);
    // Three events of one finger that can't share a frame, so they are spread over the next three.
    input.FeedTouch(1, {310, 60}, TouchPhase::Began);
    Frames(1);
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(input.touches()[0].position.x, 120) << "where the drag has got to";
    EXPECT_EQ(input.touches()[1].phase, TouchPhase::Began);
    EXPECT_EQ(input.touches()[1].position.x, 300);
    Frames(1);
    ASSERT_EQ(input.touchCount(), 2);
    // The drag's move was used up in the first frame, so nothing is left for this one.
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(input.touches()[1].phase, TouchPhase::Ended) << "the tap lifts a frame later";
    Frames(1);
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touches()[1].phase, TouchPhase::Began) << "and comes down again the frame after";
    EXPECT_EQ(input.touches()[1].position.x, 310);
}

TEST(TouchControlsTest, AxesAreClampedAndResetReturnsTheControlToRest) {
    engine::TouchControls controls;
    EXPECT_TRUE(controls.HasControl("Joystick"));
    EXPECT_TRUE(controls.HasControl("Touchpad"));
    EXPECT_TRUE(controls.HasControl("GunSwipe"));
    controls.SetAxis("Joystick", "Vertical", 1.7f);
    controls.SetAxis("Joystick", "Horizontal", -0.4f);
    // 1.7 is cut to 1, while -0.4 lies within the range and stays as it is.
    EXPECT_EQ(controls.GetAxis("Joystick", "Vertical"), 1);
    EXPECT_FLOAT_EQ(controls.GetAxis("Joystick", "Horizontal"), -0.4f);
    controls.Reset("Joystick");
    EXPECT_EQ(controls.GetAxis("Joystick", "Vertical"), 0);
    EXPECT_EQ(controls.GetAxis("Joystick", "Horizontal"), 0);
    // One Reset clears both axes and counts once.
    EXPECT_EQ(controls.ResetCount("Joystick"), 1);
    // An unknown control reads as 0 instead of failing.
    EXPECT_EQ(controls.GetAxis("Nothing", "Vertical"), 0);
}

}  // namespace
}  // namespace enginetest
