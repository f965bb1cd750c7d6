/*
 * Runs an ammunition station from its trigger volume. Entering resets the progress and shows the
 * ring, each frame inside adds to it, and a full ring refills the reserves and clears Active,
 * which blocks later entries and fill steps. The ring belongs to the running mission's HUD, so it
 * is reached through GameManager and skipped when there is none.
 */
#include "mission/RefillAmmo.h"

#include "mission/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/kit/CameraRig.h"
#include "platform/kit/Weapon.h"
#include "platform/kit/WeaponManager.h"

namespace {

constexpr float kFillPerSecond = 0.3f;  // a full ring takes about 3.3 s of game time

void ShowRing(bool shown) {
    if (GameManager::instance && GameManager::instance->RefillCircle) {
        GameManager::instance->RefillCircle->gameObject().SetActive(shown);
    }
}

}  // namespace

void RefillAmmo::Start() {
    Active = true;
    weaponObj = kit::CameraRig::main ? kit::CameraRig::main->weaponObj : nullptr;
    PlayerWeaponsComponent =
        weaponObj ? weaponObj->GetComponentInChildren<kit::WeaponManager>(true) : nullptr;
    if (!PlayerWeaponsComponent) {
        engine::Log::Error("RefillAmmo: " + gameObject().Path() +
                           " finds no weapon manager on the main camera");
    }
}

void RefillAmmo::Update() {
    Focusing();
}

void RefillAmmo::OnTriggerEnter(engine::GameObject& other) {
    if (other.tag != "Player" || !Active) return;
    FillStatus = 0;
    PlayerIn = true;
    ShowRing(true);
}

// Leaving before the ring is full loses the progress.
void RefillAmmo::OnTriggerExit(engine::GameObject& other) {
    // Active is not tested here, so leaving after a refill still clears PlayerIn.
    if (other.tag != "Player") return;
    FillStatus = 0;
    PlayerIn = false;
    ShowRing(false);
}

void RefillAmmo::Focusing() {
    if (!Active || !PlayerIn) return;
    FillStatus += world().time().deltaTime * kFillPerSecond;
    // The last step can overshoot, for example 0.998 + 0.016 * 0.3 = 1.0028. Refill clears Active,
    // so this branch runs once.
    if (FillStatus >= 1) Refill();
    if (GameManager::instance) GameManager::instance->ammoFRefillStatus(FillStatus);
}

// Magazines stay as they are, and grenades are not in the weapon order.
void RefillAmmo::Refill() {
    engine::Log::Info("Refill");
    Active = false;
    if (PlayerWeaponsComponent) {
        for (kit::Weapon* weapon : PlayerWeaponsComponent->weaponOrder) {
            // Only raises a reserve: 30 of 90 becomes 90, while one already at or above its
            // maximum is untouched.
            if (weapon && weapon->ammo < weapon->maxAmmo) weapon->ammo = weapon->maxAmmo;
        }
    }
    ShowRing(false);
}
