#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ui.h"

namespace kit {

class Player;
class Weapon;

// The marker on the cross-hair that tells a shot landed: on a HUD widget
// (a label or an image), shown for a moment after any of the player's
// weapons hits, then faded out.
class HitMarker : public engine::Component {
public:
    std::vector<const Weapon*> weapons;  // every weapon the player may hold; set by the scene
    float seconds = 0.2f;                // game seconds the marker shows

protected:
    void Start() override;
    void Update() override;

private:
    int Hits() const;
    void SetAlpha(float alpha);
    int hitsSeen_ = 0;
    float left_ = 0;
    engine::FirstComponent<engine::Text> text_;
    engine::FirstComponent<engine::Image> image_;
};

// The screen's edge flushed red when the player is hurt: on a full-screen
// HUD image, strongest at the blow and fading out.
class DamageFlash : public engine::Component {
public:
    const Player* player = nullptr;  // set by the scene
    float strength = 0.3f;           // the image's alpha at the blow
    float seconds = 0.5f;            // game seconds to fade out

protected:
    void Start() override;
    void Update() override;

private:
    float lastHitPoints_ = 0;
    float left_ = 0;
    engine::FirstComponent<engine::Image> image_;
};

}  // namespace kit
