#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {
class GameObject;
}

namespace kit {

class Weapon;

// The weapon as the player sees it in hand, on the object of its model: it
// kicks back at each shot (a melee weapon swings) with a flash at the muzzle
// and the shot's streak, and dips while reloading. Only looks: the weapon's
// state drives it, and nothing reads it back.
class WeaponView : public engine::Component {
public:
    Weapon* weapon = nullptr;                   // the weapon it shows; set by the scene
    engine::GameObject* muzzleFlash = nullptr;  // shown for `flashSeconds` after a shot; none for melee
    engine::GameObject* tracer = nullptr;       // the shot's streak, shown with the flash
    float kick = 0.06f;                         // metres the model jumps back at a shot
    float flashSeconds = 0.05f;                 // game seconds the flash and the streak last

    // 0 at rest, 1 at the moment of a shot, falling back over a tenth of a second.
    float recoil() const { return recoil_; }

protected:
    void Start() override;  // the model's resting place is where the scene put it
    void Update() override;

private:
    engine::Vec3 rest_;
    int shotsSeen_ = 0;
    float recoil_ = 0;
    float dip_ = 0;  // 0 in hand, 1 lowered to reload
    float flashLeft_ = 0;
};

}  // namespace kit
