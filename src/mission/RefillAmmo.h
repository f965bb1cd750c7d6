#pragma once

#include <memory>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"

namespace kit {
class Weapon;
class WeaponManager;
}  // namespace kit

// An ammunition station: while the player stands in its trigger volume a ring
// fills over game time; a full ring tops up the reserve of every carried
// weapon, once per mission.
class RefillAmmo : public engine::Component {
public:
    engine::GameObject* weaponObj = nullptr;               // the kit's weapon object, taken at start
    kit::Weapon* WeaponBehaviorComponent = nullptr;        // not read
    kit::WeaponManager* PlayerWeaponsComponent = nullptr;  // found under weaponObj at start
    std::shared_ptr<const engine::AudioClip> pickupSound, fullSound;  // not played
    bool PlayerIn = false;                                            // the player is inside the volume
    bool Active = true;                                               // the station can still refill
    float FillStatus = 0;                                             // refill progress, 0..1

    // One fill step; the station calls it itself every frame.
    void Focusing();
    void Refill();

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;
};
