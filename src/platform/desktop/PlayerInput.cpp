/*
 * Turns window events into the game's input: keys, mouse, touches, gamepad sticks and canvas size.
 * Apply records an event, notes which controls the player uses, and either holds the event in
 * `waiting_` or hands it to the Do for its kind. BeforeFrame feeds the key bindings; AfterFrame
 * releases held events and then decides whether the mouse is captured for play or drives the
 * pointer. The frame must run between those two calls, since AfterFrame assumes the presses made
 * so far have been seen.
 */
#include "platform/desktop/PlayerInput.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/kit/CameraRig.h"

namespace desktop {

namespace desk {

namespace {

// Nine significant digits read back as the same float.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::string Point(engine::Vec2 p) {
    return Number(p.x) + ' ' + Number(p.y);
}

const char* PhaseName(engine::TouchPhase phase) {
    switch (phase) {
        case engine::TouchPhase::Began:
            return "began";
        case engine::TouchPhase::Moved:
            return "moved";
        case engine::TouchPhase::Stationary:
            return "stationary";
        case engine::TouchPhase::Ended:
            return "ended";
        case engine::TouchPhase::Canceled:
            // A cancelled touch is written as "ended", so the two cannot be told apart in the
            // text.
            break;
    }
    return "ended";
}

// There is no catch-all overload here, so a new kind of event fails to compile until it is given a
// line of its own.
struct Liner {
    std::string operator()(const Key& e) const {
        return std::string("keyboard ") + (e.down ? "down " : "up ") + e.name;
    }
    std::string operator()(const MouseMove& e) const {
        return "mouse move " + Point(e.at) + ' ' + Point(e.motion);
    }
    std::string operator()(const MouseButton& e) const {
        return std::string("mouse ") + (e.down ? "down " : "up ") + std::to_string(e.button) + ' ' +
               Point(e.at);
    }
    std::string operator()(const Wheel& e) const { return "wheel " + std::to_string(e.notches); }
    std::string operator()(const Finger& e) const {
        return "finger " + std::to_string(e.id) + ' ' + PhaseName(e.phase) + ' ' + Point(e.at);
    }
    std::string operator()(const Sticks& e) const { return "pad " + Point(e.move) + ' ' + Point(e.look); }
    std::string operator()(const FocusLost&) const { return "focus lost"; }
    std::string operator()(const CanvasSize& e) const {
        return "window " + std::to_string(e.width) + ' ' + std::to_string(e.height);
    }
};

}  // namespace

std::string Line(const Event& event) {
    return std::visit(Liner{}, event);
}

std::string FrameLine(float seconds) {
    return "frame " + Number(seconds);
}

}  // namespace desk

namespace {

// A mission is played, not paused, no advertisement covers it and no panel asks for the pointer.
bool Playing(const engine::World& world) {
    const kit::CameraRig* camera = kit::CameraRig::main;
    return camera && camera->isActiveAndEnabled() && world.time().timeScale > 0 && !world.suspended() &&
           world.input().pointerPanelsShown == 0;
}

// A canvas point as the game's touches and mouse count it: pixels from the
// canvas's bottom-left corner, y up.
engine::Vec2 ToScreen(engine::World& world, engine::Vec2 canvas) {
    const engine::Screen& screen = world.screen();
    // Canvas points count from the middle, so half the canvas is added before scaling: x = 0 on a
    // screen 1920 pixels wide gives 960.
    return {
        (canvas.x + engine::kCanvasWidth / 2) * static_cast<float>(screen.width) / engine::kCanvasWidth,
        (canvas.y + engine::kCanvasHeight / 2) * static_cast<float>(screen.height) / engine::kCanvasHeight};
}

// The control an event presses, lets go or moves on, if it is one of a key, a mouse button or a finger.
struct Touched {
    // The kind is part of the name, so mouse button 1 and finger 1 are "mouse 1" and "finger 1"
    // and never hold each other up.
    std::string control;
    enum { Down, Up, Along } what;
};

struct ControlOf {
    std::optional<Touched> operator()(const desk::Key& e) const {
        return Touched{"key " + e.name, e.down ? Touched::Down : Touched::Up};
    }
    std::optional<Touched> operator()(const desk::MouseButton& e) const {
        return Touched{"mouse " + std::to_string(e.button), e.down ? Touched::Down : Touched::Up};
    }
    std::optional<Touched> operator()(const desk::Finger& e) const {
        const bool up = e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Canceled;
        return Touched{"finger " + std::to_string(e.id), e.phase == engine::TouchPhase::Began ? Touched::Down
                                                         : up                                 ? Touched::Up
                                                              : Touched::Along};
    }
    // Moves, the wheel, sticks, focus and size have no press to pair with a release, so Wait lets
    // them through at once.
    std::optional<Touched> operator()(const auto&) const { return std::nullopt; }
};

}  // namespace

void PlayerInput::Apply(engine::World& world, const desk::Event& event) {
    // Written before Wait can hold the event back, so the record keeps the order of arrival.
    if (record_) *record_ << desk::Line(event) << '\n';
    TellControls(world, event);
    if (Wait(event)) return;
    std::visit([&](const auto& e) { Do(world, e); }, event);
}

// A finger on the screen is a touch screen's; a key or the mouse is a desk's, unless the mouse
// plays as a finger. A gamepad says nothing.
void PlayerInput::TellControls(engine::World& world, const desk::Event& event) {
    using Controls = engine::Input::Controls;
    // Tab chooses between these two, so with the mouse playing as a finger even a key press keeps
    // the touch controls.
    const Controls atDesk = mouseAsFinger_ ? Controls::Touch : Controls::MouseAndKeys;
    Controls& controls = world.input().controls;
    if (std::holds_alternative<desk::Finger>(event)) controls = Controls::Touch;
    if (const auto* key = std::get_if<desk::Key>(&event); key && !key->name.starts_with("Pad "))
        controls = atDesk;
    if (std::holds_alternative<desk::MouseMove>(event) || std::holds_alternative<desk::MouseButton>(event) ||
        std::holds_alternative<desk::Wheel>(event))
        controls = atDesk;
}

// Holds back a release that comes in the same frame as its press, which the frame would otherwise
// miss. For down, up, down of one key between two frames, the first down goes in and the up waits;
// the second down waits behind it, as the key already has an event queued. After the frame the up
// and the second down both go in. Order is kept within a control, not between different ones.
bool PlayerInput::Wait(const desk::Event& event) {
    const std::optional<Touched> touched = std::visit(ControlOf{}, event);
    if (!touched) return false;
    const bool queued = std::any_of(waiting_.begin(), waiting_.end(), [&](const desk::Event& e) {
        // Only events with a control are ever put into `waiting_`, so the optional always holds a
        // value here.
        return std::visit(ControlOf{}, e)->control == touched->control;
    });
    if (queued || (touched->what == Touched::Up && pressedSinceFrame_.contains(touched->control))) {
        waiting_.push_back(event);
        return true;
    }
    if (touched->what == Touched::Down) pressedSinceFrame_.insert(touched->control);
    return false;
}

void PlayerInput::BeforeFrame(engine::World& world, float frameSeconds) {
    // The frame's line follows the events that went in before it, so the record shows which frame
    // saw them.
    if (record_) *record_ << desk::FrameLine(frameSeconds) << '\n';
    keys_.Feed(world, frameSeconds);
}

void PlayerInput::AfterFrame(engine::World& world) {
    // The frame saw every press so far: what waited for it goes in now, and waits again
    // where it presses something new and lets it go.
    pressedSinceFrame_.clear();
    // `waiting_` is emptied before the loop because Wait both searches it and appends to it;
    // iterating over it directly would find each event queued behind itself.
    for (const desk::Event& event : std::exchange(waiting_, {})) {
        if (!Wait(event)) std::visit([&](const auto& e) { Do(world, e); }, event);
    }
    // Decided after the held events have gone in, so those are still routed by the old
    // `captured_`.
    const bool capture = Playing(world) && !mouseAsFinger_;
    if (capture == captured_) return;
    captured_ = capture;
    // Keys held during play are let go when capture ends, since mouse buttons reach `keys_` only
    // while captured and their release could be lost.
    if (!capture) keys_.Release(world);
    // A pointer press begun before the switch is dropped both ways, as its release may now be
    // routed elsewhere.
    pointer_.Cancel();
}

void PlayerInput::Do(engine::World& world, const desk::Key& e) {
    if (e.down && e.name == "F11") {
        world.screen().fullScreen = !world.screen().fullScreen;
        return;
    }
    if (e.down && e.name == "Tab") {
        mouseAsFinger_ = !mouseAsFinger_;
        world.input().controls =
            mouseAsFinger_ ? engine::Input::Controls::Touch : engine::Input::Controls::MouseAndKeys;
        // Ends a touch begun under the old mode; the button's own release then finds `fingerDown_`
        // false and sends no second end.
        LiftFinger(world);
        engine::Log::Info(mouseAsFinger_ ? "window: the mouse plays as a finger"
                                         : "window: the mouse looks around");
        return;
    }
    const bool taken = keys_.Key(world, e.name, e.down);
    // Goes back only on the press, and only when `keys_` did not use the key itself.
    if (!taken && e.down && (e.name == "Escape" || e.name == "AC Back")) world.input().FeedBackKey();
}

void PlayerInput::Do(engine::World& world, const desk::MouseMove& e) {
    if (captured_) {
        // Captured, only the motion counts; the position is not fed to the game.
        keys_.MouseMotion(e.motion.x, e.motion.y);
    } else {
        world.input().FeedMouse(ToScreen(world, e.at));
        if (fingerDown_)
            world.input().FeedTouch(UiPointer::kMouse, ToScreen(world, e.at), engine::TouchPhase::Moved);
    }
}

void PlayerInput::Do(engine::World& world, const desk::MouseButton& e) {
    if (captured_) {
        if (e.button == 1) keys_.Key(world, "Mouse Left", e.down);
        if (e.button == 3) keys_.Key(world, "Mouse Right", e.down);
        return;
    }
    engine::Input& input = world.input();
    input.FeedMouse(ToScreen(world, e.at));
    // Buttons count from 1 in the event and from 0 in the game's input, so the left button, 1, is
    // fed as 0.
    input.FeedMouseButton(e.button - 1, e.down);
    if (e.button != 1) return;
    if (e.down) {
        pointer_.Down(world, UiPointer::kMouse, e.at);
    } else {
        pointer_.Up(world, UiPointer::kMouse, e.at);
    }
    // A press begins a touch only in finger mode, but a release goes by whether a touch is down,
    // so each end has its beginning even if the mode changed in between.
    if (e.down ? mouseAsFinger_ : fingerDown_) {
        input.FeedTouch(UiPointer::kMouse, ToScreen(world, e.at),
                        e.down ? engine::TouchPhase::Began : engine::TouchPhase::Ended);
        fingerDown_ = e.down;
    }
}

// A notch is a press and a release of its key, as a tap of a button would be.
void PlayerInput::Do(engine::World& world, const desk::Wheel& e) {
    // Only the sign counts: three notches in one event still make one press and one release.
    if (!captured_ || e.notches == 0) return;
    const char* notch = e.notches > 0 ? "Wheel Up" : "Wheel Down";
    keys_.Key(world, notch, true);
    keys_.Key(world, notch, false);
}

void PlayerInput::Do(engine::World& world, const desk::Finger& e) {
    // The game's touches get every phase, while `pointer_` hears only of the beginning and the
    // end.
    world.input().FeedTouch(e.id, ToScreen(world, e.at), e.phase);
    if (e.phase == engine::TouchPhase::Began) pointer_.Down(world, e.id, e.at);
    if (e.phase == engine::TouchPhase::Ended) pointer_.Up(world, e.id, e.at);
}

void PlayerInput::Do(engine::World&, const desk::Sticks& e) {
    keys_.Sticks(e.move, e.look);
}

void PlayerInput::Do(engine::World& world, const desk::FocusLost&) {
    // The releases may go to another window once focus is gone, so whatever is held is let go
    // here.
    pointer_.Cancel();
    keys_.Release(world);
    LiftFinger(world);
}

void PlayerInput::LiftFinger(engine::World& world) {
    engine::Input& input = world.input();
    // The touch ends at the last mouse position fed, as there is no event here to give a point.
    if (fingerDown_) input.FeedTouch(UiPointer::kMouse, input.mousePosition(), engine::TouchPhase::Ended);
    fingerDown_ = false;
}

void PlayerInput::Do(engine::World& world, const desk::CanvasSize& e) {
    // ToScreen scales by this size, so later pointer positions follow it at once.
    world.screen().width = e.width;
    world.screen().height = e.height;
}

}  // namespace desktop
