/*
 * Turns touches on the right half of the screen into look values and writes them to the
 * InputControl found in Start. Each Update first moves the trailing anchor toward the last known
 * finger position, then reads the touches, so a move is measured against an anchor that has
 * already caught up for this frame. Dragging carries over between frames and decides at the start
 * of the next Update whether the look is cleared.
 */
#include "mission/TouchDragControll.h"

#include <algorithm>

#include "mission/InputControl.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace {

constexpr float kAnchorRate = 4;                // anchor easing per second while the finger moves
constexpr float kStationaryAnchorRate = 0.05f;  // ... and while it rests
constexpr float kLookPerScreen = 10;            // look value per screen width (or height) of lead
constexpr float kLookLimit = 4;

void Ease(float& anchor, float toward, float t) {
    // Clamping the share stops a long frame from overshooting: at rate 4, a frame of 0.25 s or
    // more lands on the target, while 0.05 s covers a fifth of the gap.
    anchor = engine::Lerp(anchor, toward, engine::Clamp01(t));
}

}  // namespace

void TouchDragControll::Start() {
    InputControlComponent = gameObject().GetComponent<InputControl>();
    if (!InputControlComponent) {
        engine::Log::Error("TouchDragControll: " + gameObject().Path() + " has no input control");
    }
}

void TouchDragControll::Update() {
    if (!InputControlComponent) return;
    InputControl& record = *InputControlComponent;
    const float dt = world().time().deltaTime;
    // Dragging still holds last frame's answer here. Without mobileControls the look is left as it
    // is.
    if (!Dragging && record.mobileControls) record.lookX = record.lookY = 0;
    Ease(X1, X2, dt * kAnchorRate);
    Ease(Y1, Y2, dt * kAnchorRate);

    const engine::Input& input = world().input();
    // Catches a drag whose end was never seen as Ended, such as a canceled touch.
    if (input.touchCount() == 0) Dragging = false;
    const engine::Screen& screen = world().screen();
    const int half = screen.width / 2;
    const float width = static_cast<float>(screen.width), height = static_cast<float>(screen.height);
    for (const engine::Touch& touch : input.touches()) {
        if (!(touch.position.x > half)) continue;
        TouchPos = touch.position;
        switch (touch.phase) {
            case engine::TouchPhase::Began:
                Dragging = true;
                // Anchor and finger start together, so a new touch has no lead and the view does
                // not jump.
                X1 = X2 = touch.position.x / width;
                Y1 = Y2 = touch.position.y / height;
                break;
            case engine::TouchPhase::Moved:
                Dragging = true;
                X2 = touch.position.x / width;
                Y2 = touch.position.y / height;
                // A lead of 0.1 of the screen width gives 1; from 0.4 on the value stays at 4.
                offsetX = std::clamp((X2 - X1) * kLookPerScreen, -kLookLimit, kLookLimit);
                offsetY = std::clamp((Y2 - Y1) * kLookPerScreen, -kLookLimit, kLookLimit);
                record.lookX = offsetX;
                record.lookY = offsetY;
                break;
            case engine::TouchPhase::Stationary:
                Ease(X1, X2, dt * kStationaryAnchorRate);
                Ease(Y1, Y2, dt * kStationaryAnchorRate);
                break;
            case engine::TouchPhase::Ended:
                Dragging = false;
                X1 = X2 = Y1 = Y2 = 0;
                record.lookX = record.lookY = 0;
                break;
            case engine::TouchPhase::Canceled:
                break;
        }
    }
}
