/*
 * Decides which carried weapon is active and passes the player's input to it. At start the saved
 * choices become a table of slots, and everything but the weapon in hand is hidden. Each unpaused
 * frame then turns input into shots, reloads, grenade throws and weapon switches. A switch is a
 * routine spread over several frames, so it shares a flag and a selection number with the rest,
 * which lets a newer selection or the player's death overrule one still waiting.
 */
#include "platform/kit/WeaponManager.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/kit/InputRecord.h"
#include "platform/kit/MissionHooks.h"
#include "platform/kit/Player.h"
#include "platform/kit/Weapon.h"
#include "platform/prefs/Store.h"

namespace kit {

WeaponManager* WeaponManager::instance = nullptr;

namespace {

constexpr int kSlots = 3;  // primary, secondary, melee

// Slot 3 wraps to 1, and so does anything outside 1 to 3, such as the empty hands in entry 0.
int NextSlot(int slot) {
    return slot >= 1 && slot < kSlots ? slot + 1 : 1;
}
int PreviousSlot(int slot) {
    return slot > 1 && slot <= kSlots ? slot - 1 : kSlots;
}

}  // namespace

// ---------------------------------------------------------------- set-up

void WeaponManager::Awake() {
    instance = this;
}

void WeaponManager::OnDestroy() {
    // A later manager may already have taken the pointer, and must keep it.
    if (instance == this) instance = nullptr;
}

void WeaponManager::Start() {
    FillSlots();
    Weapon* held = current();
    auto settle = [&](Weapon* weapon) {
        if (!weapon) return;
        weapon->manager_ = this;
        weapon->gameObject().SetActive(weapon == held);
    };
    for (auto* list : {&primaryCandidates, &secondaryCandidates, &meleeCandidates, &grenadeOrder}) {
        for (Weapon* weapon : *list)
            settle(weapon);
    }
    // The empty hands are in none of the candidate lists, so they are settled separately;
    // FillSlots has made sure that entry 0 exists.
    settle(weaponOrder[0]);
}

// Saved choice n of slot k is entry n - 1 of that slot's candidates.
void WeaponManager::FillSlots() {
    Weapon* hands = weaponOrder.empty() ? nullptr : weaponOrder.front();
    weaponOrder = {hands, nullptr, nullptr, nullptr};
    const std::vector<Weapon*>* candidates[kSlots] = {&primaryCandidates, &secondaryCandidates,
                                                      &meleeCandidates};
    for (int slot = 1; slot <= kSlots; ++slot) {
        const std::vector<Weapon*>& list = *candidates[slot - 1];
        std::string key = "SelWeapon" + std::to_string(slot);
        int choice = world().prefs().GetInt(key, 0);
        if (choice >= 1 && choice <= static_cast<int>(list.size())) {
            weaponOrder[slot] = list[choice - 1];
            continue;
        }
        // The weapon selection saves all three choices before any mission opens, so only a damaged
        // save gets here; the first candidate keeps the slot usable.
        engine::Log::Warning(key + " = " + std::to_string(choice) + " names no weapon; slot " +
                             std::to_string(slot) + " takes the first candidate");
        weaponOrder[slot] = list.empty() ? nullptr : list.front();
    }
}

Weapon* WeaponManager::current() const {
    return InSlot(currentWeapon);
}

Weapon* WeaponManager::InSlot(int slot) const {
    // Tested before the table: the default grenade slot, 4, lies just past its entries 0 to 3.
    if (slot == grenadeWeapon) return grenadeOrder.empty() ? nullptr : grenadeOrder.front();
    return slot >= 0 && slot < static_cast<int>(weaponOrder.size()) ? weaponOrder[slot] : nullptr;
}

// ---------------------------------------------------------------- per frame

void WeaponManager::Update() {
    if (dropped_) return;
    if (PlayerIsDead()) {
        DropWeapon();
        return;
    }
    // While time stands still no input is read and grenadeWasHeld_ keeps its value, so a grenade
    // let go during a pause is thrown on the first frame after it.
    if (input && world().time().timeScale > 0) ReadInput();
}

// A player below 1 hit point is only waiting for the revive offer until the mission lets them die.
bool WeaponManager::PlayerIsDead() const {
    const Player* player = Player::instance;
    if (!player || player->hitPoints >= 1) return false;
    return MissionHooks::current ? MissionHooks::current->PlayerDead() : player->dead();
}

void WeaponManager::ReadInput() {
    if (input->grenadeHold && !grenadeWasHeld_) {
        StartCoroutine(SelectWeapon(grenadeWeapon, true, false));
    } else if (!input->grenadeHold && grenadeWasHeld_) {
        ThrowGrenade();
        StartCoroutine(SelectWeapon(grenadeWeapon, true, true));
    }
    grenadeWasHeld_ = input->grenadeHold;

    Weapon* held = current();
    if (held) {
        // A press without a hold still counts as a pull, so a tap shorter than a frame fires.
        if (!input->fireHold && !input->firePress) {
            held->ReleaseTrigger();
        } else if (!switching) {
            held->Fire(input->firePress);
        }
        if (input->reloadPress && !switching) held->Reload();
    }
    if (switching) return;
    if (input->selectNextPress) {
        StartCoroutine(SelectWeapon(NextSlot(currentWeapon), false, false));
    } else if (input->selectPrevPress) {
        StartCoroutine(SelectWeapon(PreviousSlot(currentWeapon), false, false));
    }
}

void WeaponManager::ThrowGrenade() {
    Weapon* grenade = grenadeOrder.empty() ? nullptr : grenadeOrder.front();
    if (!grenade || grenade->ammo < 1) return;
    // Throw is called directly, past the checks and the shot count in Weapon::Fire, so the stock
    // is tested and the shot counted here.
    ++grenade->shotsFired_;
    grenade->Throw();
}

// A routine stopped with its object would otherwise leave the switch running for ever.
void WeaponManager::OnDisable() {
    switching = false;
    puttingAway_ = nullptr;
}

// ---------------------------------------------------------------- selection

engine::Routine WeaponManager::SelectWeapon(int slot, bool isOffhandThrow, bool endOffhandThrow) {
    Weapon* next = InSlot(slot);
    if (!next) {
        engine::Log::Warning("SelectWeapon: no weapon in slot " + std::to_string(slot));
        co_return;
    }
    if (dropped_) co_return;
    if (isOffhandThrow) {
        // A grenade that is itself the weapon in hand is left alone, or ending the throw would
        // hide it.
        if (next != current()) next->gameObject().SetActive(!endOffhandThrow);
        co_return;
    }
    Weapon* old = current();
    // During a switch, asking for the weapon being lowered goes on past here: the new number stops
    // the running switch and the weapon stays up.
    if (next == old && !switching && next->gameObject().activeSelf()) co_return;

    // Each wait is followed by a check of this number. If selection 5 is waiting when 6 starts, 5
    // wakes, sees the mismatch and leaves without touching the state that 6 now owns.
    int mine = ++selection_;
    switching = true;
    if (old && old != next && old->gameObject().activeSelf()) {
        puttingAway_ = old;
        co_await engine::WaitForSeconds(switchTime / 2);
        if (mine != selection_) co_return;
        puttingAway_ = nullptr;
        old->gameObject().SetActive(false);
    } else {
        puttingAway_ = nullptr;
    }
    // Until this point current() still gives the old weapon. With a switchTime of 0.4 the slot
    // changes after 0.2 seconds, and firing stays blocked for another 0.2.
    currentWeapon = slot;
    next->gameObject().SetActive(true);
    co_await engine::WaitForSeconds(switchTime / 2);
    if (mine != selection_) co_return;
    switching = false;
}

void WeaponManager::DropWeapon() {
    if (dropped_) return;
    dropped_ = true;
    ++selection_;  // a switch under way ends here
    switching = false;
    puttingAway_ = nullptr;
    for (Weapon* weapon : weaponOrder) {
        if (weapon) weapon->gameObject().SetActive(false);
    }
    for (Weapon* weapon : grenadeOrder) {
        if (weapon) weapon->gameObject().SetActive(false);
    }
}

}  // namespace kit
