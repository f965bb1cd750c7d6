#include "platform/engine/OnScreenJoystick.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"

namespace engine {

namespace {

// A touch's pixel (origin bottom left) on the canvas, which the screen shows whole.
Vec2 CanvasPoint(Vec2 pixel, const Screen& screen) {
    const float width = static_cast<float>(std::max(screen.width, 1));
    const float height = static_cast<float>(std::max(screen.height, 1));
    return {pixel.x / width * kCanvasWidth - kCanvasWidth / 2,
            pixel.y / height * kCanvasHeight - kCanvasHeight / 2};
}

}  // namespace

Vec2 OnScreenJoystick::Deflection(Vec2 offset, float radius) {
    if (radius <= 0) return {};
    const Vec2 push = offset * (1 / radius);
    const float length = push.Length();
    return length > 1 ? push * (1 / length) : push;
}

void OnScreenJoystick::Start() {
    resetsSeen_ = world().touchControls().ResetCount(control);
    PlaceKnob({});
}

void OnScreenJoystick::Update() {
    const int resets = world().touchControls().ResetCount(control);
    if (resets != resetsSeen_) {
        resetsSeen_ = resets;
        // The reset zeroed the axes already; the finger may not push them again.
        if (holding_) ignored_ = true;
        holding_ = false;
    }
    const auto* base = gameObject().GetComponent<RectTransform>();
    if (!base) return;
    const Rect rect = base->CanvasRect();
    // The radius is in the base's own units; the canvas may show it scaled.
    const float scale = base->size.x != 0 ? std::fabs(rect.width / base->size.x) : 1.0f;
    const Screen& screen = world().screen();
    bool fingerFound = false;
    for (const Touch& touch : world().input().touches()) {
        const Vec2 point = CanvasPoint(touch.position, screen);
        const Vec2 offset = point - Vec2{rect.x, rect.y};
        if ((holding_ || ignored_) && touch.fingerId == finger_ && touch.phase != TouchPhase::Began) {
            fingerFound = true;
            if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
                if (holding_) LetGo();
                holding_ = ignored_ = false;
            } else if (holding_) {
                Push(Deflection(offset, radius * scale));
            }
            continue;
        }
        if (!holding_ && touch.phase == TouchPhase::Began && rect.Contains(point)) {
            holding_ = true;
            ignored_ = false;
            finger_ = touch.fingerId;
            fingerFound = true;
            Push(Deflection(offset, radius * scale));
        }
    }
    // A finger that left without a word (the window lost it) lets go all the same.
    if (!fingerFound) {
        if (holding_) LetGo();
        holding_ = ignored_ = false;
    }
}

void OnScreenJoystick::LateUpdate() {
    const TouchControls& controls = world().touchControls();
    // Keys push both axes to full on a diagonal: the knob still stays on the rim.
    PlaceKnob(
        Deflection({controls.GetAxis(control, "Horizontal"), controls.GetAxis(control, "Vertical")}, 1));
}

void OnScreenJoystick::OnDisable() {
    if (holding_) LetGo();
    holding_ = ignored_ = false;
    PlaceKnob({});
}

void OnScreenJoystick::Push(Vec2 deflection) {
    TouchControls& controls = world().touchControls();
    controls.SetAxis(control, "Horizontal", deflection.x);
    controls.SetAxis(control, "Vertical", deflection.y);
}

void OnScreenJoystick::LetGo() {
    Push({});
}

void OnScreenJoystick::PlaceKnob(Vec2 deflection) {
    if (!knob) return;
    Vec3 at = knob->transform().localPosition();
    at.x = deflection.x * radius;
    at.y = deflection.y * radius;
    knob->transform().SetLocalPosition(at);
}

}  // namespace engine
