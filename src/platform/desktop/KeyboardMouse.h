#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace engine {
class Button;
class World;
}  // namespace engine

namespace desktop {

// A mission played at a desk, put into the input that the touch controls
// fill on a phone, so that every rule the game has for its touch input holds
// as it is: W, A, S, D (or the arrow keys) and a gamepad's left stick push the
// movement joystick, the mouse's motion and the right stick push the look
// touchpad, R (or the pad's X where no button is bound to it) is the "Reload"
// button, and every other key presses the on-screen button bound to it
// (KeyBinding), for as long as it is held.
class KeyboardMouse {
public:
    // ------------------------------------------------------------ settings
    // How far the view turns for a pixel of mouse motion, times the player's
    // sensitivity (and the other way up with an inverted look) in the world's input.
    float degreesPerPixel = 0.15f;

    // ------------------------------------------------------------ events, between frames
    // A key went down or up, named as KeyBinding names keys. Returns whether
    // the game took it: a movement key, or a shown button bound to it.
    bool Key(engine::World& world, std::string_view name, bool down);
    void MouseMotion(float dx, float dy);  // pixels, right and down
    // A gamepad's sticks, each -1..1 with y up: the left walks, the right turns
    // the view as the touchpad does at the same deflection. A stick that barely
    // leaves its centre counts as at rest.
    void Sticks(engine::Vec2 move, engine::Vec2 look);
    // Lets everything go: the pointer left the game (a panel opened, the window lost focus).
    void Release(engine::World& world);

    // ------------------------------------------------------------ each frame, before the game's
    // Pushes the joystick from the held keys and the look from the motion not
    // yet turned. A mouse flick faster than the touchpad's full deflection is
    // spread over the next frames instead of being lost.
    void Feed(engine::World& world, float frameSeconds);

private:
    struct Held {
        engine::Button* button;
        std::weak_ptr<void> alive;  // of the button's object
    };

    std::set<std::string, std::less<>> movementKeys_;  // held now
    std::map<std::string, Held, std::less<>> held_;    // bound buttons held by their key
    engine::Vec2 motion_;                              // pixels the mouse moved since the last frame
    float yawToTurn_ = 0;  // degrees the mouse asked for and the view has not turned yet
    float pitchToTurn_ = 0;
    engine::Vec2 moveStick_;  // the gamepad's, dead zone taken out
    engine::Vec2 lookStick_;
    bool walking_ = false;  // the keys pushed the joystick last frame
    bool looking_ = false;  // the mouse pushed the touchpad last frame
};

}  // namespace desktop
