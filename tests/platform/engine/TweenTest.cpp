/*
 * Drives tweens by stepping a world in fixed frames and checks the values they write to
 * transforms, images and texts. A "To" call heads for the given value from wherever the object is
 * once the delay ends; a "From" call jumps to the given value at once and travels back. Calls go
 * to the world's tween system, and World::Step moves them on, so nothing progresses between Run
 * calls. Most expected numbers are points on a straight line, since the default ease is linear.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/Log.h"
#include "platform/engine/Tween.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/prefs/Store.h"

namespace {

using engine::Axes;
using engine::Ease;
using engine::GameObject;
using engine::Space;
using engine::TweenSystem;
using engine::Vec3;

constexpr float kFrame = 0.125f;  // exact in binary, so elapsed times add up without drift

// The world is built from the store and the application, so both are declared before it, and the
// tweens reference points into the world and comes last.
class TweenTest : public ::testing::Test {
protected:
    // Rounds to whole frames: 0.875 seconds is exactly 7 steps, while 0.2 would become 2 steps, or
    // 0.25 seconds. Durations in the tests are therefore multiples of kFrame.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i)
            world.Step(kFrame);
    }

    prefs::MemoryStore store;
    engine::ScriptedApplication app;
    engine::World world{store, app};
    TweenSystem& tweens = world.tweens();
};

// Times outside 0 to 1 are clamped to the nearer end. The exponential ease at 0.5 is 1 - 2^-5, or
// 0.96875.
TEST(TweenEase, ValuesAtChosenPoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0, 0},      {Ease::Linear, 0.5f, 0.5f},          {Ease::Linear, 1, 1},
        {Ease::Spring, 0, 0},      {Ease::Spring, 0.5f, 1.0510158f},    {Ease::Spring, 1, 1},
        {Ease::EaseInCubic, 0, 0}, {Ease::EaseInCubic, 0.5f, 0.125f},   {Ease::EaseInCubic, 1, 1},
        {Ease::EaseOutExpo, 0, 0}, {Ease::EaseOutExpo, 0.5f, 0.96875f}, {Ease::EaseOutExpo, 1, 1},
        {Ease::Linear, -2, 0},     {Ease::EaseOutExpo, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " at " << c.t);
        // The ends must match exactly, so that a finished tween lands on its target. The plain
        // exponential formula would stop at about 0.999 for t = 1 and fail here.
        if (c.t <= 0 || c.t >= 1) {
            EXPECT_EQ(TweenSystem::Evaluate(c.ease, c.t), c.expected);
        } else {
            EXPECT_NEAR(TweenSystem::Evaluate(c.ease, c.t), c.expected, 1e-5f);
        }
    }
}

// Samples the curve at 101 points, since the peak's position is not assumed; it must pass 1.05 yet
// be within 0.01 of the target by t = 0.95.
TEST(TweenEase, SpringOvershootsThenSettles) {
    float peak = 0;
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, TweenSystem::Evaluate(Ease::Spring, i / 100.0f));
    EXPECT_GT(peak, 1.05f);
    EXPECT_NEAR(TweenSystem::Evaluate(Ease::Spring, 0.95f), 1, 0.01f);
}

TEST_F(TweenTest, FromJumpsAtTheCallEvenWithADelayAndReturnsToTheOriginal) {
    GameObject& panel = world.CreateObject("Panel");
    panel.transform().SetLocalPosition({10, 0.3f, 30});
    tweens.MoveFrom(panel, Axes{.y = 1000}, {.time = 1, .delay = 0.5f, .space = Space::Local});

    // The jump happens inside the call, before a frame runs, so the object is not seen at its
    // resting place while the delay passes. Axes left out keep their values.
    EXPECT_EQ(panel.transform().localPosition(), (Vec3{10, 1000, 30}));
    Run(0.5f);
    EXPECT_EQ(panel.transform().localPosition().y, 1000);
    Run(0.5f);
    // Half a second after the delay the value is midway between 1000 and 0.3, which is 500.15.
    EXPECT_FLOAT_EQ(panel.transform().localPosition().y, 500.15f);
    Run(0.5f);
    // Floats near 1000 lie about 0.00006 apart, so an end value computed from the start could miss
    // 0.3. The remembered value has to be written back as it is.
    EXPECT_EQ(panel.transform().localPosition(), (Vec3{10, 0.3f, 30}));  // exact, not nearly
    EXPECT_FALSE(tweens.IsTweening(panel));
}

TEST_F(TweenTest, ToWaitsForItsDelayAndStartsFromTheValueThen) {
    GameObject& o = world.CreateObject("Crate");
    tweens.MoveTo(o, Axes{.x = 100}, {.time = 1, .delay = 0.5f});

    Run(0.25f);
    EXPECT_EQ(o.transform().position().x, 0);
    EXPECT_TRUE(tweens.IsTweening(o));
    // Only x changes; y and z are passed back as they stand.
    o.transform().SetLocalPosition(
        {50, o.transform().localPosition().y,
         o.transform().localPosition().z});  // moved by the game while the tween waits
    Run(0.25f);
    // The delay has just run out, so the tween starts from 50 rather than from the 0 at the call.
    // Half a second later it is midway to 100, at 75.
    EXPECT_EQ(o.transform().position().x, 50);
    Run(0.5f);
    EXPECT_FLOAT_EQ(o.transform().position().x, 75);
    Run(0.5f);
    EXPECT_EQ(o.transform().position().x, 100);
}

// Stopping neither jumps to the end nor runs the completion callback. The scale stays at 2,
// halfway from 1 to 3, however long the world runs on.
TEST_F(TweenTest, StopLeavesTheValueWhereItStood) {
    GameObject& o = world.CreateObject("Badge");
    int completed = 0;
    tweens.ScaleTo(o, Axes{.x = 3}, {.time = 1, .onComplete = [&] { ++completed; }});
    Run(0.5f);
    ASSERT_FLOAT_EQ(o.transform().localScale().x, 2);

    tweens.Stop(o);
    EXPECT_FALSE(tweens.IsTweening(o));
    Run(1);
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 2);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, TimeScaleZeroHoldsGameTimeTweensOnly) {
    GameObject& game = world.CreateObject("Game");
    GameObject& menu = world.CreateObject("Menu");
    tweens.MoveTo(game, Axes{.x = 8}, {.time = 1});
    tweens.MoveTo(menu, Axes{.x = 8}, {.time = 1, .ignoreTimeScale = true});
    Run(0.25f);
    ASSERT_FLOAT_EQ(game.transform().position().x, 2);
    ASSERT_FLOAT_EQ(menu.transform().position().x, 2);

    // The steps still pass full frames. Only the tween that ignores the time scale moves on, from
    // 2 to 6, and the other resumes at 2 without catching up.
    world.time().timeScale = 0;
    Run(0.5f);
    EXPECT_FLOAT_EQ(game.transform().position().x, 2);
    EXPECT_FLOAT_EQ(menu.transform().position().x, 6);

    world.time().timeScale = 1;
    Run(0.25f);
    EXPECT_FLOAT_EQ(game.transform().position().x, 4);
    EXPECT_EQ(menu.transform().position().x, 8);
}

TEST_F(TweenTest, AxesNotGivenAreLeftToTheGame) {
    GameObject& o = world.CreateObject("Button");
    o.transform().SetLocalScale({2, 3, 4});
    tweens.ScaleFrom(o, Axes{.x = 0, .y = 0}, {.time = 1});
    EXPECT_EQ(o.transform().localScale(), (Vec3{0, 0, 4}));

    Run(0.5f);
    // The game writes z while x and y are being tweened. A tween that wrote whole vectors from its
    // start would put z back to 4.
    o.transform().SetLocalScale({o.transform().localScale().x, o.transform().localScale().y, 5});
    Run(0.5f);
    EXPECT_EQ(o.transform().localScale(), (Vec3{2, 3, 5}));
}

// World space is the default: x 150 under a parent at 100 with scale 2 is a local 25. In local
// space the same scale turns y 10 into a world 20.
TEST_F(TweenTest, MovesInTheSpaceAsked) {
    GameObject& parent = world.CreateObject("Parent");
    parent.transform().SetLocalPosition({100, 0, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = world.CreateObject("Child", &parent);

    tweens.MoveTo(child, Axes{.x = 150}, {.time = 0.5f});
    Run(0.5f);
    EXPECT_FLOAT_EQ(child.transform().position().x, 150);
    EXPECT_FLOAT_EQ(child.transform().localPosition().x, 25);

    tweens.MoveTo(child, Axes{.y = 10}, {.time = 0.5f, .space = Space::Local});
    Run(0.5f);
    EXPECT_FLOAT_EQ(child.transform().localPosition().y, 10);
    EXPECT_FLOAT_EQ(child.transform().position().y, 20);
}

TEST_F(TweenTest, FadeSetsEveryImageAndTextBelowTheObject) {
    GameObject& panel = world.CreateObject("Panel");
    auto& background = panel.AddComponent<engine::Image>();
    GameObject& label = world.CreateObject("Label", &panel);
    auto& text = label.AddComponent<engine::Text>("Ready");
    text.color.a = 0.5f;
    GameObject& hidden = world.CreateObject("Hint", &label);
    // The hint is inactive, yet it has to fade with the rest, or it would show at the wrong alpha
    // once activated.
    hidden.SetActive(false);
    auto& hint = hidden.AddComponent<engine::Image>();

    tweens.FadeFrom(panel, 0, {.time = 1});
    EXPECT_EQ(background.color.a, 0);
    EXPECT_EQ(text.color.a, 0);
    EXPECT_EQ(hint.color.a, 0);
    Run(0.5f);
    EXPECT_FLOAT_EQ(background.color.a, 0.5f);
    // Each graphic returns to its own alpha: halfway, the text is at half of 0.5 while the images
    // are at half of 1.
    EXPECT_FLOAT_EQ(text.color.a, 0.25f);
    EXPECT_FLOAT_EQ(hint.color.a, 0.5f);
    Run(0.5f);
    EXPECT_EQ(background.color.a, 1);
    EXPECT_EQ(text.color.a, 0.5f);
    EXPECT_EQ(hint.color.a, 1);

    // A fade to a value brings all graphics to that same alpha, whatever they had before.
    tweens.FadeTo(panel, 0.25f, {.time = 1});
    Run(1);
    EXPECT_EQ(background.color.a, 0.25f);
    EXPECT_EQ(text.color.a, 0.25f);
    EXPECT_EQ(text.color.r, 1);  // only the alpha fades

    tweens.FadeTo(panel, 1, {.time = 1, .ease = Ease::Spring});
    Run(0.5f);
    // Unclamped, the spring would give 0.25 + 0.75 * 1.051, about 1.04.
    EXPECT_EQ(background.color.a, 1);  // the overshoot stops at opaque
}

TEST_F(TweenTest, ANewTweenReplacesTheRunningOneOfItsKind) {
    GameObject& o = world.CreateObject("Card");
    int firstCompleted = 0;
    tweens.MoveTo(o, Axes{.x = 8}, {.time = 1, .onComplete = [&] { ++firstCompleted; }});
    tweens.ScaleTo(o, Axes{.x = 3}, {.time = 1});
    Run(0.5f);
    ASSERT_FLOAT_EQ(o.transform().position().x, 4);

    // The new move starts from the 4 reached so far, so halfway to 0 it is at 2. The replaced
    // tween's callback is dropped with it.
    tweens.MoveTo(o, Axes{.x = 0}, {.time = 1});
    Run(0.5f);
    EXPECT_FLOAT_EQ(o.transform().position().x, 2);
    EXPECT_EQ(o.transform().localScale().x, 3);  // other kinds run on side by side
    Run(0.5f);
    EXPECT_EQ(o.transform().position().x, 0);
    EXPECT_EQ(firstCompleted, 0);
    EXPECT_EQ(tweens.count(), 0u);
}

// A "From" normally returns to the value it finds. In the middle of another tween that is a
// passing value, so it has to take over the old tween's target; otherwise reopening a popup during
// its fade would leave it half transparent.
TEST_F(TweenTest, AFromReplacingATweenReturnsToWhereThatOneWasHeading) {
    GameObject& popup = world.CreateObject("Popup");
    auto& image = popup.AddComponent<engine::Image>();
    popup.transform().SetLocalPosition({0, 20, 0});
    GameObject& toast = world.CreateObject("Toast");
    auto& toastImage = toast.AddComponent<engine::Image>();
    tweens.FadeFrom(popup, 0, {.time = 1});
    tweens.MoveFrom(popup, Axes{.y = 1000}, {.time = 1, .space = Space::Local});
    // Still waiting for its delay when replaced, this tween has not touched the alpha, but its
    // target of 0.25 counts all the same.
    tweens.FadeTo(toast, 0.25f, {.time = 1, .delay = 1});
    Run(0.5f);
    ASSERT_FLOAT_EQ(image.color.a, 0.5f);
    ASSERT_EQ(toastImage.color.a, 1);

    tweens.FadeFrom(popup, 0, {.time = 1});
    tweens.MoveFrom(popup, Axes{.y = 1000}, {.time = 1, .space = Space::Local});
    tweens.FadeFrom(toast, 0, {.time = 1});
    Run(1);
    EXPECT_EQ(image.color.a, 1);
    EXPECT_EQ(popup.transform().localPosition().y, 20);
    EXPECT_EQ(toastImage.color.a, 0.25f);
}

TEST_F(TweenTest, AFromReplacingATweenInAnotherSpaceReturnsToTheSamePlace) {
    GameObject& parent = world.CreateObject("Parent");
    parent.transform().SetLocalPosition({100, 0, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = world.CreateObject("Child", &parent);
    tweens.MoveTo(child, Axes{.x = 150}, {.time = 1});
    tweens.ScaleTo(child, Axes{.x = 3}, {.time = 1});
    Run(0.5f);

    // The replaced move was heading for world x 150, which has to be converted for the local
    // tween: (150 - 100) / 2 is 25. The scale target of 3 carries over unchanged.
    tweens.MoveFrom(child, Axes{.x = -50}, {.time = 1, .space = Space::Local});
    tweens.ScaleFrom(child, Axes{.x = 0}, {.time = 1, .space = Space::Local});
    EXPECT_EQ(child.transform().localPosition().x, -50);
    Run(1);
    EXPECT_FLOAT_EQ(child.transform().localPosition().x, 25);
    EXPECT_EQ(child.transform().localScale().x, 3);
}

TEST_F(TweenTest, DestroyedObjectsAreDroppedWithoutTheirCallbacks) {
    GameObject& panel = world.CreateObject("Panel");
    auto& background = panel.AddComponent<engine::Image>();
    GameObject& label = world.CreateObject("Label", &panel);
    label.AddComponent<engine::Text>("Go");
    GameObject& doomed = world.CreateObject("Doomed");
    int completed = 0;
    GameObject& killer = world.CreateObject("Killer");
    GameObject& victim = world.CreateObject("Victim");
    tweens.FadeTo(panel, 0, {.time = 1});
    tweens.MoveTo(doomed, Axes{.x = 5}, {.time = 1, .onComplete = [&] { ++completed; }});
    // Both moves end in the same frame. This callback destroys the victim before the victim's own
    // completion comes up, and that completion must then be skipped.
    tweens.MoveTo(killer, Axes{.x = 5}, {.time = 1, .onComplete = [&] { world.Destroy(victim); }});
    tweens.MoveTo(victim, Axes{.x = 5}, {.time = 1, .onComplete = [&] { ++completed; }});
    Run(0.5f);

    // The label goes in the middle of the fade, and the panel's own image must still reach 0.
    world.Destroy(label);
    world.Destroy(doomed);
    EXPECT_FALSE(tweens.IsTweening(doomed));
    float left = doomed.transform().position().x;
    float drawn = -1;
    // Reads the position during the step, to show that a destroyed object is no longer moved even
    // while it still exists.
    world.SetRenderer([&] { drawn = doomed.transform().position().x; });
    world.Step(kFrame);  // the renderer runs before the destroyed object is gone
    // The callback holds a reference to the doomed object, so it has to be removed before further
    // frames run.
    world.SetRenderer(nullptr);
    EXPECT_EQ(drawn, left);
    Run(0.875f);
    EXPECT_EQ(background.color.a, 0);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tweens.count(), 0u);
}

// Starts a move the first time it updates.
class Launcher : public engine::Component {
protected:
    void Update() override {
        // Without the flag each update would replace the tween with a new one and restart its
        // second.
        if (!launched_) world().tweens().MoveTo(gameObject(), Axes{.x = 8}, {.time = 1});
        launched_ = true;
    }

private:
    bool launched_ = false;
};

TEST_F(TweenTest, ATweenStartedDuringAFrameFirstMovesInTheNext) {
    GameObject& o = world.CreateObject("Rocket");
    o.AddComponent<Launcher>();
    // This single frame runs the update that starts the tween, and its 0.125 seconds do not count
    // towards it. Four more frames then bring it exactly halfway.
    Run(kFrame);
    ASSERT_TRUE(tweens.IsTweening(o));
    EXPECT_EQ(o.transform().position().x, 0);
    Run(0.5f);
    EXPECT_FLOAT_EQ(o.transform().position().x, 4);
}

// The callback sees the end value already written, and may start a tween of the same kind on the
// same object from inside the completion.
TEST_F(TweenTest, CompletionRunsOnceAfterTheEndValueAndMayChain) {
    GameObject& o = world.CreateObject("Arrow");
    int completed = 0;
    float seenAtCompletion = -1;
    tweens.MoveTo(o, Axes{.z = 8}, {.time = 1, .ease = Ease::Spring, .onComplete = [&] {
                                        ++completed;
                                        seenAtCompletion = o.transform().position().z;
                                        tweens.MoveTo(o, Axes{.z = 0}, {.time = 1});
                                    }});
    Run(0.875f);
    EXPECT_EQ(completed, 0);
    Run(kFrame);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(seenAtCompletion, 8);
    EXPECT_EQ(o.transform().position().z, 8);  // the chained tween moves from the next frame on
    // The chained move gets its full second, and the first callback does not run again.
    Run(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(o.transform().position().z, 0);
}

TEST_F(TweenTest, BadValuesAreLoggedAndRefused) {
    engine::CapturingSink log;
    GameObject& o = world.CreateObject("Sign");
    o.transform().SetLocalPosition({1, 2, 3});
    // A target that is not a number or an endless duration is refused outright, and the log names
    // the call and the object.
    tweens.MoveTo(o, Axes{.x = std::numeric_limits<float>::quiet_NaN()}, {});
    tweens.ScaleTo(o, Axes{.x = 2}, {.time = std::numeric_limits<float>::infinity()});
    EXPECT_FALSE(tweens.IsTweening(o));
    EXPECT_TRUE(log.Contains("MoveTo on Sign"));
    EXPECT_TRUE(log.Contains("ScaleTo on Sign"));

    // A negative time is logged but accepted, and the move is at its end after one frame. An alpha
    // above 1 is likewise logged and cut to 1.
    tweens.MoveTo(o, Axes{.x = 4}, {.time = -1});
    EXPECT_TRUE(log.Contains("negative time"));
    auto& face = o.AddComponent<engine::Image>();
    tweens.FadeTo(o, 1.5f, {.time = 0});
    EXPECT_TRUE(log.Contains("clamped"));
    Run(kFrame);
    EXPECT_EQ(o.transform().localPosition(), (Vec3{4, 2, 3}));
    EXPECT_EQ(face.color.a, 1);
}

}  // namespace
