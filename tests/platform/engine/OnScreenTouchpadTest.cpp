/*
 * Feeds one finger to a touchpad covering the right half of the screen and reads the axes it
 * writes to the shared touch controls. Unlike a stick, the pad turns the finger's speed into a
 * push, so the position matters only for where a touch begins. Each simulated touch is followed by
 * one frame, which gives the movement its duration.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "platform/engine/OnScreenTouchpad.h"
#include "platform/engine/Ui.h"

namespace enginetest {
namespace {

using engine::TouchPhase;
using engine::Vec2;

// The right half of a 1280 x 720 canvas, shown at 1280 x 720 pixels, as the mission's HUD has it.
class OnScreenTouchpadTest : public WorldTest {
protected:
    // A width of 640 centred 320 right of the middle covers pixels 640 to 1280 across.
    OnScreenTouchpadTest() {
        pad.AddComponent<engine::RectTransform>(Vec2{640, 720});
        pad.transform().SetLocalPosition({320, 0, 0});
        touchpad = &pad.AddComponent<engine::OnScreenTouchpad>();
        Frames(1);
    }
    void Touch(Vec2 pixel, TouchPhase phase) {
        world.input().FeedTouch(0, pixel, phase);
        Frames(1);
    }
    Vec2 Axes() {
        return {world.touchControls().GetAxis("Touchpad", "Horizontal"),
                world.touchControls().GetAxis("Touchpad", "Vertical")};
    }

    engine::GameObject& canvas = [this]() -> engine::GameObject& {
        engine::GameObject& o = world.CreateObject("Canvas");
        o.AddComponent<engine::Canvas>();
        return o;
    }();
    engine::GameObject& pad = world.CreateObject("Touchpad", &canvas);
    engine::OnScreenTouchpad* touchpad = nullptr;
};

// Full push comes at 600 pixels a second: 5 pixels in a sixtieth of a second is 300 a second,
// giving 0.5, and 30 pixels is held at 1.
TEST_F(OnScreenTouchpadTest, TheFingersSpeedPushesTheAxesWhileItDrags) {
    Touch({900, 300}, TouchPhase::Began);
    EXPECT_TRUE(touchpad->held());
    EXPECT_EQ(Axes(), (Vec2{0, 0}));
    struct Case {
        const char* name;
        Vec2 step;  // pixels in one frame of a sixtieth of a second
        Vec2 axes;
    };
    const Case cases[] = {
        {"right at 300 a second", {5, 0}, {0.5f, 0}},
        {"up at 600 a second", {0, 10}, {0, 1}},
        {"left and down", {-2, -4}, {-0.2f, -0.4f}},
        {"faster than full", {30, 0}, {1, 0}},
        {"resting", {0, 0}, {0, 0}},
    };
    Vec2 at{900, 300};
    for (const Case& c : cases) {
        at = at + c.step;
        Touch(at, c.step == Vec2{0, 0} ? TouchPhase::Stationary : TouchPhase::Moved);
        EXPECT_NEAR(Axes().x, c.axes.x, 1e-4f) << c.name;
        EXPECT_NEAR(Axes().y, c.axes.y, 1e-4f) << c.name;
    }
    // Moves once more so that the finger is in motion, not resting, just before it lifts.
    Touch(at + Vec2{5, 0}, TouchPhase::Moved);
    Touch(at, TouchPhase::Ended);
    EXPECT_FALSE(touchpad->held());
    EXPECT_EQ(Axes(), (Vec2{0, 0}));
}

// Pixel 300 lies left of the pad's edge at 640, so dragging on to 700 still does not take the pad.
TEST_F(OnScreenTouchpadTest, ADragFromTheLeftHalfIsNotTheirsAndOthersPushWhileNoFingerHolds) {
    Touch({300, 300}, TouchPhase::Began);
    Touch({700, 300}, TouchPhase::Moved);
    EXPECT_FALSE(touchpad->held());
    EXPECT_EQ(Axes(), (Vec2{0, 0}));
    Touch({700, 300}, TouchPhase::Ended);
    world.touchControls().SetAxis("Touchpad", "Horizontal", 0.7f);  // the mouse turns
    // Several frames without a finger must leave the value written from outside untouched.
    Frames(3);
    EXPECT_FLOAT_EQ(Axes().x, 0.7f);
    Touch({900, 300}, TouchPhase::Began);
    Touch({905, 300}, TouchPhase::Moved);
    // No frame runs between hiding the pad and the check, so the axes have to be cleared by the
    // deactivation itself.
    pad.SetActive(false);  // the pause hides the HUD
    EXPECT_EQ(Axes(), (Vec2{0, 0}));
}

}  // namespace
}  // namespace enginetest
