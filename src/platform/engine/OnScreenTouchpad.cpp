/*
 * Turns one finger's drag into axis values by speed: its movement in a frame, in canvas units, is
 * divided by the distance full speed would cover in that time. A touch beginning inside the area
 * takes the hold, later frames follow it by finger id, and ending the hold writes zero once.
 */
#include "platform/engine/OnScreenTouchpad.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"

namespace engine {

void OnScreenTouchpad::Update() {
    const auto* area = gameObject().GetComponent<RectTransform>();
    const float dt = world().time().unscaledDeltaTime;
    // The time is divided by below, so a frame without any is skipped and the hold stays as it
    // was.
    if (!area || dt <= 0) return;
    const Screen& screen = world().screen();
    // Pixels to canvas units, the canvas filling the screen.
    const float unitsX = kCanvasWidth / static_cast<float>(std::max(screen.width, 1));
    const float unitsY = kCanvasHeight / static_cast<float>(std::max(screen.height, 1));
    const Rect rect = area->CanvasRect();
    bool fingerFound = false;
    for (const Touch& touch : world().input().touches()) {
        if (holding_ && touch.fingerId == finger_ && touch.phase != TouchPhase::Began) {
            fingerFound = true;
            if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
                Push(0, 0);
                holding_ = false;
            } else {
                // At 600 units a second and a 0.02 second frame, a full push is 12 units, so 6
                // units give 0.5.
                const float scale = 1 / (fullSpeed * dt);
                Push(touch.deltaPosition.x * unitsX * scale, touch.deltaPosition.y * unitsY * scale);
            }
            continue;
        }
        const Vec2 point{touch.position.x * unitsX - kCanvasWidth / 2,
                         touch.position.y * unitsY - kCanvasHeight / 2};
        // Taking the pad writes no axis yet; pushing starts with the finger's next report.
        if (!holding_ && touch.phase == TouchPhase::Began && rect.Contains(point)) {
            holding_ = true;
            finger_ = touch.fingerId;
            fingerFound = true;
        }
    }
    // A finger that left without a word lets go all the same.
    if (holding_ && !fingerFound) {
        Push(0, 0);
        holding_ = false;
    }
}

void OnScreenTouchpad::OnDisable() {
    // Without a hold the axes may be pushed by something else, so they are left alone.
    if (holding_) Push(0, 0);
    holding_ = false;
}

void OnScreenTouchpad::Push(float horizontal, float vertical) {
    TouchControls& controls = world().touchControls();
    controls.SetAxis(control, "Horizontal", horizontal);
    controls.SetAxis(control, "Vertical", vertical);
}

}  // namespace engine
