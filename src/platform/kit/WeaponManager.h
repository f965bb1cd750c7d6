#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace kit {

class InputRecord;
class Weapon;

// The weapons the player carries: slots 1 primary, 2 secondary, 3 melee,
// filled at mission start from the saved choice, plus the grenades. One per
// mission.
class WeaponManager : public engine::Component {
public:
    static WeaponManager* instance;

    // scene lists the slots are filled from (saved choice n takes entry n - 1)
    std::vector<Weapon*> primaryCandidates;
    std::vector<Weapon*> secondaryCandidates;
    std::vector<Weapon*> meleeCandidates;
    // the weapon order: entry 0 the empty hands, 1..3 the slots
    std::vector<Weapon*> weaponOrder;
    int currentWeapon = 1;              // slot in hand
    int grenadeWeapon = 4;              // slot number of the grenade
    std::vector<Weapon*> grenadeOrder;  // grenade weapons; the first holds the count
    bool switching = false;             // a weapon switch is running
    float switchTime = 0.4f;            // seconds to lower one weapon and raise the next
    InputRecord* input = nullptr;       // the player's input; set by the scene
    engine::Transform* aim = nullptr;   // where shots start and point: the camera; set by the scene

    Weapon* current() const;
    // The weapon being lowered out of sight in a switch, before the next one
    // comes up; none between switches.
    const Weapon* puttingAway() const { return puttingAway_; }
    // Brings the weapon of `slot` into hand: lowers the one in hand, then raises
    // the new one, each in half the switch time. An off-hand throw readies the
    // grenade of `slot` without putting the weapon in hand away, and
    // endOffhandThrow puts that grenade away again.
    engine::Routine SelectWeapon(int slot, bool isOffhandThrow, bool endOffhandThrow);
    // Hides the weapon in hand for good: the player is dead.
    void DropWeapon();
    bool weaponDropped() const { return dropped_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void FillSlots();
    Weapon* InSlot(int slot) const;  // the grenade slot gives the first grenade weapon
    void ReadInput();
    void ThrowGrenade();
    bool PlayerIsDead() const;

    bool dropped_ = false;
    bool grenadeWasHeld_ = false;
    const Weapon* puttingAway_ = nullptr;
    int selection_ = 0;  // counts selections; a newer one takes over from a running one
};

}  // namespace kit
