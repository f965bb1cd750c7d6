/*
 * Presses keys, moves the mouse and tilts a pad's sticks, then checks what reaches the world:
 * pointer events on the buttons bound to a key, and axis values on the Joystick and Touchpad
 * controls. Key works on a bound button at once, whereas held movement keys, mouse motion and
 * sticks reach the axes at the next Feed, so the tests call Feed before they read an axis. Release
 * lets go of everything without waiting for a Feed. The buttons write their events to one shared
 * log, which shows their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/KeyboardMouse.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/kit/Movement.h"
#include "platform/prefs/Store.h"

namespace {

using desktop::KeyboardMouse;
using engine::GameObject;
using engine::Vec2;

class KeyboardMouseTest : public ::testing::Test {
protected:
    KeyboardMouseTest() {
        canvas.AddComponent<engine::Canvas>();
        canvas.AddComponent<engine::RectTransform>(Vec2{engine::kCanvasWidth, engine::kCanvasHeight});
    }
    // Makes a button under the canvas that answers to the given keys and logs its events under its
    // name. The listeners copy the name but reach the log through the fixture. The returned button
    // lets a test check whether it is held or switch it off.
    engine::Button& Bound(const std::string& name, std::vector<std::string> keys) {
        GameObject& object = world.CreateObject(name, &canvas);
        object.AddComponent<engine::RectTransform>(Vec2{100, 100});
        object.AddComponent<engine::Image>("button");
        object.AddComponent<engine::KeyBinding>(std::move(keys));
        engine::Button& button = object.AddComponent<engine::Button>();
        button.AddPointerDownListener([this, name] { log.push_back(name + " down"); });
        button.AddPointerUpListener([this, name] { log.push_back(name + " up"); });
        button.AddListener([this, name] { log.push_back(name + " click"); });
        return button;
    }
    float Axis(const char* control, const char* axis) { return world.touchControls().GetAxis(control, axis); }

    // The order of these members matters, since they are initialised from top to bottom: the world
    // is built from the store and the application, and the canvas is created in the world.
    prefs::MemoryStore store;
    engine::ScriptedApplication app;
    engine::World world{store, app};
    GameObject& canvas = world.CreateObject("Hud");
    std::vector<std::string> log;
    KeyboardMouse keys;
};

TEST_F(KeyboardMouseTest, ABoundKeyHoldsItsButtonAsAFingerWould) {
    engine::Button& fire = Bound("Fire", {"Mouse Left"});
    Bound("Pause", {"P", "Escape"});

    EXPECT_TRUE(keys.Key(world, "Mouse Left", true));
    EXPECT_TRUE(fire.held());
    // The result tells whether the key was taken, not whether it did anything new: a repeat gives
    // true but adds no second "Fire down" to the log.
    EXPECT_TRUE(keys.Key(world, "Mouse Left", true)) << "a repeat of a held key presses nothing more";
    EXPECT_TRUE(keys.Key(world, "Mouse Left", false));
    EXPECT_TRUE(keys.Key(world, "Escape", true));
    EXPECT_TRUE(keys.Key(world, "Escape", false));
    EXPECT_EQ(log, (std::vector<std::string>{"Fire down", "Fire up", "Fire click", "Pause down", "Pause up",
                                             "Pause click"}));

    log.clear();
    canvas.Find("Pause")->SetActive(false);
    EXPECT_FALSE(keys.Key(world, "Escape", true)) << "a hidden button leaves Esc to be the back key";
    EXPECT_FALSE(keys.Key(world, "X", true));
    // A button that is shown but not interactable gives its key up just as a hidden one does.
    fire.interactable = false;
    EXPECT_FALSE(keys.Key(world, "Mouse Left", true));
    EXPECT_TRUE(log.empty());
}

TEST_F(KeyboardMouseTest, LettingGoReleasesWithoutAClick) {
    engine::Button& fire = Bound("Fire", {"Mouse Left"});
    keys.Key(world, "Mouse Left", true);
    keys.Key(world, "W", true);
    keys.Feed(world, 1.0f / 60);
    EXPECT_FLOAT_EQ(Axis("Joystick", "Vertical"), 1);

    keys.Release(world);
    EXPECT_FALSE(fire.held());
    // No "Fire click" follows the up, unlike when the key itself is let go, so losing hold of the
    // keys does not set off the button's action.
    EXPECT_EQ(log, (std::vector<std::string>{"Fire down", "Fire up"}));
    EXPECT_FLOAT_EQ(Axis("Joystick", "Vertical"), 0);
    EXPECT_FALSE(keys.Key(world, "Mouse Left", false)) << "the key's press was already let go";
}

TEST_F(KeyboardMouseTest, TheMovementKeysPushTheJoystickAndLeaveItAloneOnceLetGo) {
    struct Case {
        std::vector<std::string> held;
        float x, y;
    };
    // Opposite keys cancel out, two keys for the same direction still give 1 and not 2, and a
    // diagonal keeps the full 1 on both axes.
    const Case cases[] = {{{"W"}, 0, 1},      {{"S"}, 0, -1},      {{"A", "W"}, -1, 1},
                          {{"D", "A"}, 0, 0}, {{"Up", "W"}, 0, 1}, {{"Right"}, 1, 0}};
    for (const Case& c : cases) {
        for (const std::string& key : c.held)
            keys.Key(world, key, true);
        keys.Feed(world, 1.0f / 60);
        EXPECT_FLOAT_EQ(Axis("Joystick", "Horizontal"), c.x) << c.held.front();
        EXPECT_FLOAT_EQ(Axis("Joystick", "Vertical"), c.y) << c.held.front();
        for (const std::string& key : c.held)
            keys.Key(world, key, false);
        // This Feed writes the zero that ends the push, and it lets the next row start from rest.
        keys.Feed(world, 1.0f / 60);
        EXPECT_FLOAT_EQ(Axis("Joystick", "Vertical"), 0);
    }
    // Once the keys are up, a finger on the on-screen joystick keeps its push.
    world.touchControls().SetAxis("Joystick", "Vertical", 0.5f);
    // The zero after the last key was already written by the loop's final Feed, so this one has
    // nothing to write and the 0.5 stays.
    keys.Feed(world, 1.0f / 60);
    EXPECT_FLOAT_EQ(Axis("Joystick", "Vertical"), 0.5f);
}

TEST_F(KeyboardMouseTest, AFlickTurnsTheViewInFullOverTheNextFrames) {
    GameObject& player = world.CreateObject("Player");
    kit::Movement& movement = player.AddComponent<kit::Movement>();
    movement.lookSpeed = 120;  // degrees a second at the touchpad's full deflection: 2 a frame at 60
    keys.degreesPerPixel = 0.1f;

    // At 0.1 degrees a pixel, 50 pixels make 5 degrees, but a frame can turn only 2. The three
    // frames therefore get deflections of 1, 1 and 0.5, which turn 2 + 2 + 1 degrees. The 1 degree
    // upward fits into the first frame as 0.5.
    keys.MouseMotion(50, -10);  // 5 degrees right, 1 degree up
    float turned = 0;
    for (int frame = 0; frame < 3; ++frame) {
        keys.Feed(world, 1.0f / 60);
        turned += Axis("Touchpad", "Horizontal") * 2;
        if (frame == 0) {
            EXPECT_FLOAT_EQ(Axis("Touchpad", "Vertical"), 0.5f) << "up on the mouse looks up";
        }
    }
    EXPECT_NEAR(turned, 5, 1e-4);
    keys.Feed(world, 1.0f / 60);
    EXPECT_FLOAT_EQ(Axis("Touchpad", "Horizontal"), 0) << "the flick is over";

    // The player's settings: twice the speed, the other way up.
    world.input().mouseSensitivity = 2;
    world.input().invertLook = true;
    // 5 pixels x 0.1 x the sensitivity of 2 make 1 degree, half of what a frame can turn, and the
    // inversion changes its sign.
    keys.MouseMotion(0, -5);
    keys.Feed(world, 1.0f / 60);
    EXPECT_FLOAT_EQ(Axis("Touchpad", "Vertical"), -0.5f);
}

TEST_F(KeyboardMouseTest, APadsSticksWalkAndLookAndItsXReloadsWhereNoButtonTakesIt) {
    world.CreateObject("Player").AddComponent<kit::Movement>().lookSpeed = 120;
    keys.Sticks({0.05f, 0.1f}, {0.1f, 0});  // barely off centre: at rest
    keys.Feed(world, 1.0f / 60);
    EXPECT_FLOAT_EQ(Axis("Joystick", "Vertical"), 0);
    EXPECT_FLOAT_EQ(Axis("Touchpad", "Horizontal"), 0);

    // Beyond the rest zone the tilt is passed on as it is: 0.5 stays 0.5 and is not rescaled for
    // the zone that was cut off.
    keys.Sticks({0.5f, 1}, {-0.8f, 0.4f});
    keys.Feed(world, 1.0f / 60);
    EXPECT_FLOAT_EQ(Axis("Joystick", "Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(Axis("Joystick", "Vertical"), 1);
    EXPECT_FLOAT_EQ(Axis("Touchpad", "Horizontal"), -0.8f);
    EXPECT_FLOAT_EQ(Axis("Touchpad", "Vertical"), 0.4f) << "up on the stick looks up";
    // A stick's position holds until the next Sticks call, so centring has to be reported for the
    // axes to return to 0.
    keys.Sticks({}, {});
    keys.Feed(world, 1.0f / 60);
    EXPECT_FLOAT_EQ(Axis("Joystick", "Vertical"), 0);
    EXPECT_FLOAT_EQ(Axis("Touchpad", "Horizontal"), 0);

    EXPECT_TRUE(keys.Key(world, "Pad X", true));
    // The press shows as the Reload button once the world has stepped.
    world.Step(1.0f / 60);
    EXPECT_TRUE(world.input().GetButton("Reload"));
    EXPECT_TRUE(keys.Key(world, "Pad X", false));
    // From here a button is bound to the same pad key, and the press goes to it as down, up and
    // click.
    Bound("CellCollector", {"E", "Pad X"});
    EXPECT_TRUE(keys.Key(world, "Pad X", true));
    EXPECT_TRUE(keys.Key(world, "Pad X", false));
    EXPECT_EQ(log,
              (std::vector<std::string>{"CellCollector down", "CellCollector up", "CellCollector click"}));
}

}  // namespace
