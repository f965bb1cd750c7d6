#pragma once

#include <ostream>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/desktop/KeyboardMouse.h"
#include "platform/desktop/UiPointer.h"
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"

namespace engine {
class World;
}

namespace desktop {

// What a player at a desk did, in the window's terms but free of SDL: what
// the front end hears from the window, and what a recording holds. Points are
// in canvas units (origin at the centre, y up).
namespace desk {

struct Key {
    std::string name;  // as KeyBinding names keys: "W", "Escape", "Pad A"
    bool down;
};
struct MouseMove {
    engine::Vec2 at;
    engine::Vec2 motion;  // window pixels, right and down
};
struct MouseButton {
    int button;  // 1 left, 2 middle, 3 right
    bool down;
    engine::Vec2 at;
};
struct Wheel {
    int notches;  // up is positive
};
struct Finger {
    int id;  // 0 upwards
    engine::TouchPhase phase;
    engine::Vec2 at;
};
struct Sticks {
    engine::Vec2 move, look;  // a gamepad's left and right sticks, -1..1 with y up
};
struct FocusLost {};
struct CanvasSize {
    int width, height;  // pixels the canvas covers on the screen
};

using Event = std::variant<Key, MouseMove, MouseButton, Wheel, Finger, Sticks, FocusLost, CanvasSize>;

// The driver's command for the event or for a frame, as `--record` writes it
// and the script reader reads it back: numbers written so that they read back
// as the same float.
std::string Line(const Event& event);
std::string FrameLine(float seconds);

}  // namespace desk

// The rules by which a desk's events reach the game. While a mission plays,
// not paused and with no panel up that asks for the pointer (a PointerPanel:
// the revive offer, a prompt), the mouse is the player's eyes (captured): its motion turns the
// view, its buttons and wheel are keys. Otherwise it is a pointer that
// presses buttons as a finger does. Esc (and a device's back key) is the back
// key unless a shown button is bound to it; F11 switches full screen. Tab
// switches the mouse between looking around and playing as a finger: with it
// the pointer stays free in a mission and the left button, besides pressing
// buttons, is a touch of its own, so the on-screen stick and look pad play as
// on a phone.
//
// A key, mouse button or finger that goes down and up again before a frame
// has run stays down for that frame: the release waits for the frame's end,
// so that a click quicker than a frame is still one click.
//
// The window feeds it what SDL reports; the headless driver feeds it a
// recording's commands, so that a game recorded in the window replays
// headless frame for frame.
class PlayerInput {
public:
    // Between frames.
    void Apply(engine::World& world, const desk::Event& event);
    // Around each of the game's frames.
    void BeforeFrame(engine::World& world, float frameSeconds);
    void AfterFrame(engine::World& world);  // takes or gives back the mouse for what the frame left
    bool captured() const { return captured_; }

    // Every event and frame from here on is written to `out` as a command of the driver; null stops.
    void Record(std::ostream* out) { record_ = out; }

private:
    void Do(engine::World& world, const desk::Key& e);
    void Do(engine::World& world, const desk::MouseMove& e);
    void Do(engine::World& world, const desk::MouseButton& e);
    void Do(engine::World& world, const desk::Wheel& e);
    void Do(engine::World& world, const desk::Finger& e);
    void Do(engine::World& world, const desk::Sticks& e);
    void Do(engine::World& world, const desk::FocusLost& e);
    void Do(engine::World& world, const desk::CanvasSize& e);
    // Whether the event waits for the end of the next frame: a release of a
    // press no frame has seen yet, and whatever the same control does after it.
    bool Wait(const desk::Event& event);
    void TellControls(engine::World& world, const desk::Event& event);  // the input's `controls`
    void LiftFinger(engine::World& world);                              // the mouse's finger, when it is down

    KeyboardMouse keys_;
    UiPointer pointer_;
    bool captured_ = false;
    bool mouseAsFinger_ = false;  // Tab: the pointer stays free in a mission, its left button a finger
    bool fingerDown_ = false;     // the left button is down as that finger
    std::set<std::string> pressedSinceFrame_;  // controls ("key W", "mouse 1", "finger 0") gone down
    std::vector<desk::Event> waiting_;         // for the end of the next frame, in order
    std::ostream* record_ = nullptr;
};

}  // namespace desktop
