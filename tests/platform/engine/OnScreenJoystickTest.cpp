/*
 * Drives an on-screen stick with scripted touches and reads the result from the shared touch
 * controls, as a game would. The first test covers the pure offset-to-axes rule; the rest go
 * through a fixture that feeds a touch, runs one frame and then looks at the axes, the knob and
 * whether a finger holds the stick. The axes are shared state that other code may write or reset,
 * so several tests check who wins.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "platform/engine/OnScreenJoystick.h"
#include "platform/engine/Ui.h"

namespace enginetest {
namespace {

using engine::TouchPhase;
using engine::Vec2;

// The offset is divided by the radius, and a result longer than 1 is scaled back to length 1,
// keeping its direction. So (60, 160) over 80, with a length of about 170.88, gives 60 / 170.88 =
// 0.35112 and 160 / 170.88 = 0.93633.
TEST(OnScreenJoystickRuleTest, TheOffsetOverTheRadiusPushesTheAxesUpToTheRim) {
    struct Case {
        const char* name;
        Vec2 offset;  // units from the centre
        Vec2 axes;
    };
    const Case cases[] = {
        {"at the centre", {0, 0}, {0, 0}},
        {"half way ahead", {0, 40}, {0, 0.5f}},
        {"at the rim to the right", {80, 0}, {1, 0}},
        {"past the rim behind", {0, -200}, {0, -1}},
        {"a little down and left", {-20, -10}, {-0.25f, -0.125f}},
        {"inside on a diagonal", {40, 40}, {0.5f, 0.5f}},
        {"past the rim on a diagonal", {100, 100}, {0.70711f, 0.70711f}},
        {"past the rim, mostly ahead", {60, 160}, {0.35112f, 0.93633f}},
    };
    for (const Case& c : cases) {
        const Vec2 axes = engine::OnScreenJoystick::Deflection(c.offset, 80);
        EXPECT_NEAR(axes.x, c.axes.x, 1e-4f) << c.name;
        EXPECT_NEAR(axes.y, c.axes.y, 1e-4f) << c.name;
    }
    // A zero radius has to give a rest position instead of a division by zero.
    EXPECT_EQ(engine::OnScreenJoystick::Deflection({50, 50}, 0), (Vec2{0, 0})) << "no radius, no push";
}

// A stick of radius 80 with its base of 200 units centred at (-480, -210) on a canvas the
// screen shows at 1280 x 720 pixels: pixel (160, 150) is its centre.
class OnScreenJoystickTest : public WorldTest {
protected:
    // The member initializers below have already run here, so the canvas, base, knob and stick
    // exist before they are sized and joined. One frame passes before the first touch.
    OnScreenJoystickTest() {
        base.AddComponent<engine::RectTransform>(Vec2{200, 200});
        base.transform().SetLocalPosition({-480, -210, 0});
        stick.knob = &knob.AddComponent<engine::RectTransform>(Vec2{90, 90});
        Frames(1);
    }
    // A touch counts only once a frame has processed it, so feeding and stepping go together.
    void Touch(int finger, Vec2 pixel, TouchPhase phase) {
        world.input().FeedTouch(finger, pixel, phase);
        Frames(1);
    }
    float Axis(const char* axis) { return world.touchControls().GetAxis("Joystick", axis); }
    Vec2 Knob() const { return {knob.transform().localPosition().x, knob.transform().localPosition().y}; }

    // A reference member must be bound where it is initialized, hence the lambda. The declaration
    // order matters too: the base needs the canvas as its parent, and the knob needs the base.
    engine::GameObject& canvas = [this]() -> engine::GameObject& {
        engine::GameObject& o = world.CreateObject("Canvas");
        o.AddComponent<engine::Canvas>();
        return o;
    }();
    engine::GameObject& base = world.CreateObject("Joystick", &canvas);
    engine::GameObject& knob = world.CreateObject("Knob", &base);
    engine::OnScreenJoystick& stick = base.AddComponent<engine::OnScreenJoystick>();
};

TEST_F(OnScreenJoystickTest, AFingerOnTheBasePushesTheAxesAndTheKnobUntilItLifts) {
    Touch(0, {160, 190}, TouchPhase::Began);  // 40 units ahead of the centre
    EXPECT_TRUE(stick.held());
    EXPECT_NEAR(Axis("Vertical"), 0.5f, 1e-4f);
    EXPECT_NEAR(Knob().y, 40, 1e-3f);
    // 240 - 160 = 80 units, exactly the radius.
    Touch(0, {240, 150}, TouchPhase::Moved);  // out to the rim on the right
    EXPECT_NEAR(Axis("Horizontal"), 1, 1e-4f);
    EXPECT_NEAR(Axis("Vertical"), 0, 1e-4f);
    EXPECT_NEAR(Knob().x, 80, 1e-3f);
    Touch(0, {600, 150}, TouchPhase::Moved);  // far off the base, still held
    EXPECT_NEAR(Axis("Horizontal"), 1, 1e-4f);
    EXPECT_NEAR(Knob().x, 80, 1e-3f) << "the knob stays on the rim";
    Touch(0, {600, 150}, TouchPhase::Ended);
    EXPECT_FALSE(stick.held());
    EXPECT_EQ(Axis("Horizontal"), 0);
    EXPECT_EQ(Axis("Vertical"), 0);
    EXPECT_EQ(Knob(), (Vec2{0, 0}));
}

// The Began position decides who owns the stick; later moves of the same finger onto the base do
// not count.
TEST_F(OnScreenJoystickTest, OnlyATouchThatBeginsOnTheBaseTakesIt) {
    Touch(0, {900, 300}, TouchPhase::Began);  // the look half
    Touch(0, {160, 150}, TouchPhase::Moved);  // dragged onto the base
    EXPECT_FALSE(stick.held());
    EXPECT_EQ(Axis("Vertical"), 0);
    Touch(0, {160, 150}, TouchPhase::Ended);
    // A second finger takes it while the first looks, and the first does not disturb it.
    Touch(0, {900, 300}, TouchPhase::Began);
    // 110 - 150 = -40 units, which over 80 is -0.5. That value must survive both the move and the
    // lift of finger 0.
    Touch(1, {160, 110}, TouchPhase::Began);
    Touch(0, {950, 300}, TouchPhase::Moved);
    EXPECT_TRUE(stick.held());
    EXPECT_NEAR(Axis("Vertical"), -0.5f, 1e-4f);
    Touch(0, {950, 300}, TouchPhase::Ended);
    EXPECT_NEAR(Axis("Vertical"), -0.5f, 1e-4f);
}

TEST_F(OnScreenJoystickTest, TheGamesResetReleasesTheFingerAndRestsTheKnob) {
    Touch(0, {160, 230}, TouchPhase::Began);
    EXPECT_NEAR(Axis("Vertical"), 1, 1e-4f);
    world.touchControls().Reset("Joystick");  // the game pauses
    Frames(1);
    EXPECT_FALSE(stick.held());
    EXPECT_EQ(Knob(), (Vec2{0, 0}));
    // The finger is still down and 50 units behind the centre, so it would push the axis if the
    // reset had not let it go.
    Touch(0, {160, 100}, TouchPhase::Moved);
    EXPECT_EQ(Axis("Vertical"), 0) << "the released finger pushes no more";
    Touch(0, {160, 100}, TouchPhase::Ended);
    // 100 - 150 = -50, and -50 / 80 = -0.625.
    Touch(0, {160, 100}, TouchPhase::Began);
    EXPECT_NEAR(Axis("Vertical"), -0.625f, 1e-4f) << "a new touch takes it again";
}

TEST_F(OnScreenJoystickTest, OthersPushTheAxesWhileNoFingerHoldsItAndHidingLetsGo) {
    world.touchControls().SetAxis("Joystick", "Vertical", 1);  // the keys walk
    world.touchControls().SetAxis("Joystick", "Horizontal", 1);
    Frames(1);
    EXPECT_EQ(Axis("Vertical"), 1) << "the stick writes nothing while nobody holds it";
    // Axes of (1, 1) are longer than 1, so the knob is drawn at 80 / sqrt(2) = 56.5685 on each
    // axis.
    EXPECT_NEAR(Knob().x, 56.5685f, 1e-3f) << "the knob shows the keys' diagonal on the rim";
    EXPECT_NEAR(Knob().y, 56.5685f, 1e-3f);

    Touch(0, {120, 150}, TouchPhase::Began);
    EXPECT_NEAR(Axis("Horizontal"), -0.5f, 1e-4f);
    // Hiding takes effect at once: no frame runs before the checks below.
    base.SetActive(false);
    EXPECT_EQ(Axis("Horizontal"), 0);
    EXPECT_EQ(Knob(), (Vec2{0, 0}));
    base.SetActive(true);
    Touch(0, {100, 150}, TouchPhase::Moved);
    EXPECT_EQ(Axis("Horizontal"), 0) << "the finger was let go with the hidden stick";
}

TEST_F(OnScreenJoystickTest, AWindowOfAnySizeMeasuresTheFingerOnTheCanvas) {
    app.screen().width = 640;  // the canvas at half its size
    app.screen().height = 360;
    // Pixels count double at half size, so (80, 95) is canvas point (160, 190), the same 40 units
    // ahead as in the full window.
    Touch(0, {80, 95}, TouchPhase::Began);  // the centre, and 40 units ahead
    EXPECT_NEAR(Axis("Vertical"), 0.5f, 1e-4f);
}

}  // namespace
}  // namespace enginetest
