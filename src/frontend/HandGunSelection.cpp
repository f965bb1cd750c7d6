/*
 * Sells and equips hand guns from three captioned buttons, with ownership, coins and the chosen
 * gun kept in the preferences store. A press on gun 2 or 3 goes through Buy, which pays only for a
 * gun not yet owned, then rewrites the captions and stores the choice. ShowOffer derives a caption
 * from ownership and cost, and SetCaption applies it together with the button's face and the coin.
 */
#include "frontend/HandGunSelection.h"

#include <string>

#include "frontend/WeaponSelection.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "progress/Keys.h"

namespace {

constexpr const char* kEquipped = "EQUIPED";
constexpr const char* kEquip = "EQUIP";

}  // namespace

void HandGunSelection::Start() {
    CheckGunStatus();
}

// The equipped hand gun's button wears a face of its own, so that "EQUIPED" is seen, not only read.
void HandGunSelection::SetCaption(int gun, const std::string& text, bool price) {
    if (engine::Text* caption = Caption(gun)) {
        caption->text = text;
        // The face belongs to the caption's parent object, the button; an empty sprite name leaves
        // the face as it is.
        engine::GameObject* button = caption->gameObject().parent();
        engine::Image* face = button ? button->GetComponent<engine::Image>() : nullptr;
        const std::string& sprite = text == kEquipped ? equippedFace : offerFace;
        if (face && !sprite.empty()) face->sprite = sprite;
    }
    // The coin follows the price flag, so any other caption hides it. The index needs gun to be 1
    // to 3.
    if (engine::GameObject* coin = priceCoins[static_cast<size_t>(gun - 1)]) coin->SetActive(price);
}

engine::Text* HandGunSelection::Caption(int gun) const {
    switch (gun) {
        case 1:
            return buy1Text;
        case 2:
            return buy2Text;
        default:
            return buy3Text;
    }
}

void HandGunSelection::ShowOffer(int gun) {
    if (progress::IsUnlocked(world().prefs(), progress::SWepStatus(gun))) {
        SetCaption(gun, kEquip);
    } else if (gun - 1 < static_cast<int>(costs.size())) {
        SetCaption(gun, std::to_string(costs[static_cast<size_t>(gun - 1)]), true);
    }
}

void HandGunSelection::CheckGunStatus() {
    if (progress::IsUnlocked(world().prefs(), progress::SWepStatus(1))) SetCaption(1, kEquipped);
    ShowOffer(2);
    ShowOffer(3);
}

void HandGunSelection::Buy1() {
    prefs::Store& store = world().prefs();
    if (!progress::IsUnlocked(store, progress::SWepStatus(1))) return;
    progress::Set(store, progress::SelWeapon2, 1);
    SetCaption(1, kEquipped);
    ShowOffer(2);
    ShowOffer(3);
}

void HandGunSelection::Buy2() {
    Buy(2);
}
void HandGunSelection::Buy3() {
    Buy(3);
}

void HandGunSelection::Buy(int gun) {
    prefs::Store& store = world().prefs();
    if (!progress::IsUnlocked(store, progress::SWepStatus(gun))) {
        if (gun - 1 >= static_cast<int>(costs.size())) {
            engine::Log::Error("HandGunSelection: no cost for hand gun " + std::to_string(gun) +
                               " in the scene");
            return;
        }
        const int price = costs[static_cast<size_t>(gun - 1)];
        const int money = progress::Get(store, progress::TotalMoney);
        // Having exactly the price is enough and leaves 0 coins; with less, the press changes
        // nothing.
        if (money < price) return;
        // The coins and the gun go together: a kill or a failed save keeps both or neither.
        const bool bought = store.Atomically([&] {
            progress::Set(store, progress::SWepStatus(gun), progress::Unlocked);
            progress::Set(store, progress::TotalMoney, money - price);
        });
        if (!bought) {
            engine::Log::Error("HandGunSelection: hand gun " + std::to_string(gun) +
                               " could not be saved; it stays for sale");
            // Leaves before the captions and the selection change, so an unsaved gun is never
            // shown as equipped.
            return;
        }
        if (WeaponSelection::instance) WeaponSelection::instance->RefreshMoney();
    }
    SetCaption(1, kEquip);
    SetCaption(gun, kEquipped);
    // The one remaining button goes back to its offer: gun 3 after gun 2 is equipped, gun 2 after
    // gun 3.
    ShowOffer(gun == 2 ? 3 : 2);
    progress::Set(store, progress::SelWeapon2, gun);
}

void HandGunSelection::SelectHandGun(int indx) {
    if (indx < 0 || indx > 2) return;
    // The stored number counts from 1 while the index counts from 0: index 2 stores 3. The
    // captions are not redrawn here.
    progress::Set(world().prefs(), progress::SelWeapon2, indx + 1);
    gunIndx = indx;
}
