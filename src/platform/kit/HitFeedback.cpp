/*
 * Compares the weapons' summed hits and the player's hit points each frame with the values last
 * seen, and on a change or a loss refills a countdown whose remaining share sets the widget's
 * alpha.
 */
#include "platform/kit/HitFeedback.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/kit/Player.h"
#include "platform/kit/Weapon.h"

namespace kit {

void HitMarker::Start() {
    hitsSeen_ = Hits();
    SetAlpha(0);
}

int HitMarker::Hits() const {
    int hits = 0;
    for (const Weapon* weapon : weapons) {
        if (weapon) hits += weapon->hits();
    }
    return hits;
}

void HitMarker::SetAlpha(float alpha) {
    if (auto* text = text_.Of(gameObject())) text->color.a = alpha;
    if (auto* image = image_.Of(gameObject())) image->color.a = alpha;
}

void HitMarker::Update() {
    if (const int hits = Hits(); hits != hitsSeen_) {
        hitsSeen_ = hits;
        left_ = seconds;
    }
    // Runs in the frame of the hit too: with 0.2 seconds and a 0.05 second frame, the first alpha
    // is 0.75.
    left_ = std::max(0.0f, left_ - world().time().deltaTime);
    SetAlpha(seconds > 0 ? left_ / seconds : 0);
}

void DamageFlash::Start() {
    if (player) lastHitPoints_ = player->hitPoints;
    if (auto* image = image_.Of(gameObject())) image->color.a = 0;
}

void DamageFlash::Update() {
    if (!player) return;
    if (player->hitPoints < lastHitPoints_) left_ = seconds;
    // Follows healing as well, so the next wound is measured from the raised value.
    lastHitPoints_ = player->hitPoints;
    left_ = std::max(0.0f, left_ - world().time().deltaTime);
    if (auto* image = image_.Of(gameObject())) image->color.a = seconds > 0 ? strength * left_ / seconds : 0;
}

}  // namespace kit
