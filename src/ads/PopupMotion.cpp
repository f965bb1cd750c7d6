/*
 * Starts the entry animations shared by the popups, keeping no state: each call sets up one tween
 * and returns while it still runs.
 */
#include "ads/PopupMotion.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Tween.h"
#include "platform/engine/World.h"

namespace popup {

namespace {

constexpr float kSlideHeight = 1000;  // local units above its place the panel springs in from
constexpr float kSlideTime = 0.4f;    // seconds

}  // namespace

void SpringIn(engine::World& world, engine::GameObject* panel) {
    if (!panel) return;
    // MoveFrom ends where the panel stands at the call, so it is put at its place first. A panel
    // caught at height 400 by a reopening would otherwise settle there.
    panel->transform().SetLocalPosition({});
    world.tweens().MoveFrom(
        *panel, {.y = kSlideHeight},
        {.time = kSlideTime, .ease = engine::Ease::Spring, .space = engine::Space::Local});
}

// Does not reset the scale, which is also the size the button grows to. A caller that reopens its
// popup must stop the old tween and restore full scale first.
void GrowIn(engine::World& world, engine::GameObject* button, float time, float delay) {
    if (!button) return;
    world.tweens().ScaleFrom(*button, {.x = 0, .y = 0},
                             {.time = time, .delay = delay, .ease = engine::Ease::Spring});
}

}  // namespace popup
