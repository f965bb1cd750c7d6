#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {
class GameObject;
}

namespace kit {

class Weapon;
class WeaponManager;

// The weapon as the player sees it in hand, on the object of its model: it
// sways a little at rest, goes down out of sight when put away and comes up
// from below when taken in hand, kicks back
// at each shot (a melee weapon swings) with a flash at the muzzle, the shot's
// streak and a spent case thrown out to the right, and dips while reloading.
// Only looks: the weapon's state drives it, and nothing reads it back.
class WeaponView : public engine::Component {
public:
    Weapon* weapon = nullptr;                   // the weapon it shows; set by the scene
    engine::GameObject* muzzleFlash = nullptr;  // shown for `flashSeconds` after a shot; none for melee
    engine::GameObject* tracer = nullptr;       // the shot's streak, shown with the flash
    float kick = 0.06f;                         // metres the model jumps back at a shot
    float flashSeconds = 0.05f;                 // game seconds the flash and the streak last
    // Spent cases, siblings of the model, thrown out in turn at each shot: a
    // fixed pool, so a long burst reuses the oldest. None for melee.
    std::vector<engine::GameObject*> shells;
    engine::Vec3 ejection;  // where the cases leave, in the model's parent's frame

    // 0 at rest, 1 at the moment of a shot, falling back over a tenth of a second.
    float recoil() const { return recoil_; }

    // 0 in hand, 1 out of sight below: rising over a quarter of a second after the weapon is
    // taken, and going down while the weapon manager puts it away, out of sight as it goes.
    float lowered() const { return raise_; }

protected:
    void Start() override;  // the model's resting place is where the scene put it
    void OnEnable() override;
    void Update() override;

private:
    struct Flying {
        engine::Vec3 velocity;  // metres a second, in the parent's frame
        float left = 0;         // seconds until it is put away
    };
    void Eject();
    void MoveShells(float dt);

    const WeaponManager* manager_ = nullptr;  // whose switches put the weapon away
    engine::Vec3 rest_;
    int shotsSeen_ = 0;
    float recoil_ = 0;
    float dip_ = 0;  // 0 in hand, 1 lowered to reload
    float flashLeft_ = 0;
    float raise_ = 1;
    float swayClock_ = 0;
    std::vector<Flying> flying_;  // parallel to `shells`
    size_t nextShell_ = 0;
};

}  // namespace kit
