/*
 * Turns device events into state that holds still for a frame. Touches, buttons and the back key
 * are queued as they are fed and applied by BeginFrame, while the mouse position and axes are
 * overwritten at once. Presses and releases are stored as frame numbers, so the down and up
 * queries compare against the current frame and no flag needs clearing afterwards.
 */
#include "platform/engine/Input.h"

#include <algorithm>
#include <utility>

namespace engine {

bool Input::GetMouseButton(int button) const {
    // A lookup with find adds no entry, and a button not fed so far reads as up.
    auto it = mouseButtons_.find(button);
    return it != mouseButtons_.end() && it->second.held;
}
bool Input::GetMouseButtonDown(int button) const {
    auto it = mouseButtons_.find(button);
    return it != mouseButtons_.end() && it->second.downFrame == frame_;
}
bool Input::GetMouseButtonUp(int button) const {
    auto it = mouseButtons_.find(button);
    return it != mouseButtons_.end() && it->second.upFrame == frame_;
}

const Input::ButtonState* Input::FindButton(std::string_view name) const {
    return buttons_.Find(name);
}
bool Input::GetButton(std::string_view name) const {
    const ButtonState* s = FindButton(name);
    return s && s->held;
}
bool Input::GetButtonDown(std::string_view name) const {
    const ButtonState* s = FindButton(name);
    return s && s->downFrame == frame_;
}
bool Input::GetButtonUp(std::string_view name) const {
    const ButtonState* s = FindButton(name);
    return s && s->upFrame == frame_;
}
float Input::GetAxis(std::string_view name) const {
    const float* value = axes_.Find(name);
    return value ? *value : 0.0f;
}

void Input::FeedTouch(int fingerId, Vec2 position, TouchPhase phase) {
    pendingTouches_.push_back({fingerId, position, {}, phase});
}
void Input::FeedMouse(Vec2 position) {
    mousePosition_ = position;
}

void Input::SetButton(ButtonState& state, bool down) {
    // A repeated down while the button is held must not stamp a new frame, or it would read as a
    // fresh press.
    if (down == state.held) return;
    state.held = down;
    (down ? state.downFrame : state.upFrame) = frame_;
}
void Input::FeedMouseButton(int button, bool down) {
    pendingButtons_.push_back({{}, button, down});
}
void Input::FeedButton(std::string_view name, bool down) {
    pendingButtons_.push_back({std::string(name), 0, down});
}
void Input::FeedAxis(std::string_view name, float value) {
    axes_[name] = value;
}
void Input::FeedBackKey() {
    backPending_ = true;
}

void Input::BeginFrame(int frame) {
    // Set before the queue is applied, because SetButton stamps with frame_. A down and an up both
    // queued for frame 7 leave both stamps at 7 and held false, so a quick click is still seen.
    frame_ = frame;
    for (const ButtonEvent& e : pendingButtons_) {
        SetButton(e.name.empty() ? mouseButtons_[e.mouseButton] : buttons_[e.name], e.down);
    }
    pendingButtons_.clear();
    // Several back presses between two frames count as one.
    if (std::exchange(backPending_, false)) backFrame_ = frame;
    // Lifted fingers are gone; the others rest unless an event moves them.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // A finger that comes down is seen coming down for one frame, however
    // quickly it moves on: a move in the same frame only carries it along, and
    // its lifting (with whatever follows) waits for the next frame, as does a
    // finger that comes down again in the frame it lifted.
    laterTouches_.clear();
    for (const Touch& event : pendingTouches_) {
        const auto sameFinger = [&](const Touch& t) { return t.fingerId == event.fingerId; };
        // Once one event of a finger is held over, its later ones must follow, to keep their
        // order. Began, Ended, Began fed together spread over three frames: the first shows now,
        // the lift in the next frame, and the second landing in the one after.
        if (std::any_of(laterTouches_.begin(), laterTouches_.end(), sameFinger)) {
            laterTouches_.push_back(event);
            continue;
        }
        auto it = std::find_if(touches_.begin(), touches_.end(), sameFinger);
        if (it == touches_.end()) {
            touches_.push_back(event);
        } else if (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) {
            laterTouches_.push_back(event);
        } else if (it->phase == TouchPhase::Began) {
            if (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Canceled) {
                laterTouches_.push_back(event);
            } else {
                // The phase stays Began and the delta stays zero; only the place is updated.
                it->position = event.position;
            }
        } else {
            it->deltaPosition = event.position - it->position;
            it->position = event.position;
            it->phase = event.phase;
        }
    }
    // Held-over events become the head of the queue, ahead of whatever is fed next. The events
    // already handled move to laterTouches_, which is cleared before its next use.
    pendingTouches_.swap(laterTouches_);
}

}  // namespace engine
