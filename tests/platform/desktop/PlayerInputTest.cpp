/*
 * Checks how mouse, key and finger events become presses of the game's buttons, frame by frame.
 * Events are applied between frames, and each simulated frame lets the input act before and after
 * the world's step. An active camera rig makes the input capture the mouse, so a click fires the
 * bound button wherever it lands; without one, or with a pointer panel up, the mouse presses what
 * lies under it. Button listeners write to a shared log, which shows the order of downs, ups and
 * clicks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/PlayerInput.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/kit/CameraRig.h"
#include "platform/prefs/Store.h"

namespace {

using desktop::PlayerInput;
using engine::GameObject;
using engine::TouchPhase;
using engine::Vec2;
namespace desk = desktop::desk;

constexpr float kFrame = 1.0f / 60;

// A mission's camera and a HUD with one button, bound to keys as the fire button is.
class PlayerInputTest : public ::testing::Test {
protected:
    PlayerInputTest() {
        hud.AddComponent<engine::Canvas>();
        hud.AddComponent<engine::RectTransform>(Vec2{engine::kCanvasWidth, engine::kCanvasHeight});
        fire = &Button(hud, "Fire", kFireAt);
        fire->gameObject().AddComponent<engine::KeyBinding>(std::vector<std::string>{"Mouse Left", "Space"});
        camera.AddComponent<kit::CameraRig>();
    }
    // Makes a 100 x 100 button whose three listeners log its name with what happened, so one log
    // holds the order of events across all buttons.
    engine::Button& Button(GameObject& parent, const std::string& name, Vec2 at) {
        GameObject& object = world.CreateObject(name, &parent);
        object.transform().SetLocalPosition({at.x, at.y, 0});
        object.AddComponent<engine::RectTransform>(Vec2{100, 100});
        object.AddComponent<engine::Image>("button");
        engine::Button& button = object.AddComponent<engine::Button>();
        button.AddPointerDownListener([this, name] { log.push_back(name + " down"); });
        button.AddPointerUpListener([this, name] { log.push_back(name + " up"); });
        button.AddListener([this, name] { log.push_back(name + " click"); });
        return button;
    }
    // One of the game's frames, as the window runs it; returns whether the frame saw Fire held.
    bool Frame() {
        input.BeforeFrame(world, kFrame);
        world.Step(kFrame);
        // Read between the step and AfterFrame: a press already let go is still held here and is
        // released in AfterFrame, so reading later would miss it.
        const bool held = fire->held();
        input.AfterFrame(world);
        return held;
    }

    static constexpr Vec2 kFireAt{300, 0};
    prefs::MemoryStore store;
    engine::ScriptedApplication app;
    // Members are built in the order they are declared: the world needs the store and the
    // application, and the two objects below need the world.
    engine::World world{store, app};
    GameObject& hud = world.CreateObject("Hud");
    GameObject& camera = world.CreateObject("Camera");
    engine::Button* fire = nullptr;
    std::vector<std::string> log;
    PlayerInput input;
};

TEST_F(PlayerInputTest, APressLetGoBeforeAFrameIsHeldForThatFrameThenClicksOnce) {
    struct Case {
        const char* name;
        bool looking;  // the mouse is the player's eyes; otherwise a pointer
        std::vector<desk::Event> press;
    };
    const desk::MouseButton down{1, true, kFireAt}, up{1, false, kFireAt};
    const desk::Finger touch{0, TouchPhase::Began, kFireAt}, lift{0, TouchPhase::Ended, kFireAt};
    const Case cases[] = {
        {"the left button, looking", true, {down, up}},
        {"a bound key", true, {desk::Key{"Space", true}, desk::Key{"Space", false}}},
        {"the left button as a pointer", false, {down, up}},
        {"a finger", false, {touch, lift}},
        {"a finger, looking", true, {touch, lift}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one world, so each starts with a fresh input and an empty log, and the
        // camera decides whether the mouse is captured.
        input = {};
        log.clear();
        camera.SetActive(c.looking);
        // Capture is settled by a frame, so one has to run before the events are applied.
        Frame();
        ASSERT_EQ(input.captured(), c.looking);
        // Press and release both arrive before the next frame. Taken at face value they would
        // cancel out, and the game would never see the button held.
        for (const desk::Event& event : c.press)
            input.Apply(world, event);
        EXPECT_TRUE(Frame());
        EXPECT_EQ(log, (std::vector<std::string>{"Fire down", "Fire up", "Fire click"}));
        EXPECT_FALSE(Frame()) << "let go after the one frame";
    }
}

TEST_F(PlayerInputTest, TwoClicksBeforeAFrameAreTwoClicksOfAFrameEach) {
    const desk::MouseButton down{1, true, kFireAt}, up{1, false, kFireAt};
    Frame();
    ASSERT_TRUE(input.captured());
    // The second press has to wait its turn: the first frame plays one click, the second frame the
    // other, and the third finds nothing held.
    for (const desk::MouseButton& event : {down, up, down, up})
        input.Apply(world, event);
    EXPECT_TRUE(Frame());
    EXPECT_TRUE(Frame());
    EXPECT_FALSE(Frame());
    EXPECT_EQ(log, (std::vector<std::string>{"Fire down", "Fire up", "Fire click", "Fire down", "Fire up",
                                             "Fire click"}));
}

// The revive offer, say: up while the world runs on, its button for the mouse.
TEST_F(PlayerInputTest, APanelThatAsksForThePointerFreesTheMouseUntilItGoes) {
    GameObject& panel = world.CreateObject("Offer", &hud);
    panel.AddComponent<engine::RectTransform>(Vec2{520, 260});
    panel.AddComponent<engine::PointerPanel>();
    constexpr Vec2 kWatchAt{0, -80};
    Button(panel, "Watch", kWatchAt);
    panel.SetActive(false);
    const desk::MouseButton down{1, true, kWatchAt}, up{1, false, kWatchAt};

    Frame();
    ASSERT_TRUE(input.captured());
    // The mouse is captured, so this presses Fire through its key binding even though the position
    // is the Watch button's.
    input.Apply(world, down);
    Frame();
    panel.SetActive(true);  // while the trigger is held
    // The panel takes effect in this frame: the mouse is freed and Fire is released without a
    // click, which is why the log below has no "Fire click".
    Frame();
    EXPECT_FALSE(input.captured());
    EXPECT_FALSE(fire->held()) << "the gun stops with the panel";
    // The release of the old trigger press. It must not click Watch, which never got its down; the
    // pair after it is the real click.
    input.Apply(world, up);
    input.Apply(world, down);
    input.Apply(world, up);
    EXPECT_FALSE(Frame());
    EXPECT_EQ(log,
              (std::vector<std::string>{"Fire down", "Fire up", "Watch down", "Watch up", "Watch click"}));

    panel.SetActive(false);
    Frame();
    EXPECT_TRUE(input.captured()) << "the mouse looks around again";
    // The same position as before, now over no visible button, fires again because the mouse is
    // captured once more.
    input.Apply(world, down);
    EXPECT_TRUE(Frame());
}

}  // namespace
