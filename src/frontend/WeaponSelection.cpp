#include "frontend/WeaponSelection.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "frontend/AudioManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneReferences.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "progress/Keys.h"
#include "progress/WeaponStatus.h"

namespace {

constexpr const char* kBuy = "Buy";
constexpr const char* kSelect = "Select";
constexpr const char* kSelected = "Selected";

constexpr float kTabRise = 5;          // world units a chosen tab stands above the others
constexpr float kTabRiseTime = 0.2f;   // seconds
constexpr float kSwipeFactor = -50;    // degrees per second per unit of swipe; a swipe left turns right
constexpr float kMaxSwipeSpeed = 500;  // degrees per second, either way

const progress::IntKey& SelectionKey(int category) {
    // A number outside 1..3 is clamped to the nearest category, so the lookup can't leave the
    // array: 0 gives SelWeapon1 and 7 gives SelWeapon3.
    static constexpr progress::IntKey keys[] = {progress::SelWeapon1, progress::SelWeapon2,
                                                progress::SelWeapon3};
    return keys[std::clamp(category, 1, 3) - 1];
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Entry n - 1 for weapon n, or null when the scene left it out.
template <class T>
const T* Entry(const std::vector<T>& list, int n) {
    // The pointer looks into the vector itself and holds only until the list is resized. Weapon 3
    // of a two-entry list gives null.
    return n >= 1 && n <= static_cast<int>(list.size()) ? &list[static_cast<size_t>(n - 1)] : nullptr;
}

void SetText(engine::Text* label, std::string text) {
    if (label) label->text = std::move(text);
}

}  // namespace

// ---------------------------------------------------------------- opening

void WeaponSelection::Awake() {
    const engine::SceneReference references[] = {
        {WeaponParent, "WeaponParent"},
        {Lock, "Lock"},
        {Price, "Price"},
        {ButtonText, "ButtonText"},
        {buyBtn, "buyBtn"},
        {continueBtn, "continueBtn"},
        {nextBtn, "nextBtn"},
        {prevBtn, "prevBtn"},
        {gunNameTxt, "gunNameTxt"},
        {MoneyText, "MoneyText"},
        {StoreObj, "StoreObj"},
        {handGunObj, "handGunObj"},
        {TypeButtons[0], "TypeButtons[0]"},
        {TypeButtons[1], "TypeButtons[1]"},
        {TypeButtons[2], "TypeButtons[2]"},
    };
    engine::CheckSet("WeaponSelection", references);

    prefs::Store& store = world().prefs();
    const WeaponCounts n = counts();
    const int countOf[] = {n.primary, n.secondary, n.melee};
    for (int c = 1; c <= 3; ++c) {
        const progress::IntKey& key = SelectionKey(c);
        const int saved = progress::Get(store, key);
        if (progress::Has(store, key) && (saved < 1 || saved > countOf[c - 1])) {
            engine::Log::Warning("WeaponSelection: saved \"" + std::string(key.name) + "\" = " +
                                 std::to_string(saved) + " is outside 1.." + std::to_string(countOf[c - 1]) +
                                 (c == 1 ? "; showing the nearest weapon" : ""));
        }
    }

    // The saved number read before its default is written, plus one, so that
    // paging back below lands on it (weapon 1 on a first opening). Clamped
    // first: a strange saved value shows the nearest weapon.
    pIndex = std::clamp(progress::Get(store, progress::SelWeapon1), 1, std::max(n.primary, 1)) + 1;
    instance.Take(*this);
    if (AudioManager::instance) AudioManager::instance->StopMusic(false);

    for (int c = 1; c <= 3; ++c) {
        if (!progress::Has(store, SelectionKey(c))) progress::Set(store, SelectionKey(c), 1);
        progress::Set(store, progress::WeaponStatus(c, 1), progress::Unlocked);
    }
    HideAllWeaponsAndSpecs();
    updatePWeapon(false, false);
    if (TypeButtons[0]) typPosY = TypeButtons[0]->transform().position().y;
    SelUpdateType(1);
}

void WeaponSelection::OnDestroy() {
    instance.Leave(*this);
}

// ---------------------------------------------------------------- every frame

void WeaponSelection::Update() {
    engine::World& w = world();
    if (WeaponParent) WeaponParent->Rotate({0, rotateSpeed * w.time().deltaTime, 0});
    // The speed holds after the finger lifts: the turntable keeps the spin it was given.
    const float swipe = w.touchControls().GetAxis("GunSwipe", "Horizontal");
    // Zero means no swipe and leaves the speed alone. The finite test is needed because clamp lets
    // NaN through, and the turntable would then be rotated by NaN every frame.
    if (swipe != 0 && std::isfinite(swipe)) rotateSpeed = SwipeSpeed(swipe);
    RefreshMoney();
}

float WeaponSelection::SwipeSpeed(float axis) {
    // An axis of 0.4 gives -20 degrees per second; 20 would give -1000 and is held at -500.
    return std::clamp(axis * kSwipeFactor, -kMaxSwipeSpeed, kMaxSwipeSpeed);
}

void WeaponSelection::RefreshMoney() {
    SetText(MoneyText, std::to_string(progress::Get(world().prefs(), progress::TotalMoney)));
}

// ---------------------------------------------------------------- categories

WeaponSelection::Category WeaponSelection::CategoryOf(int number) {
    switch (number) {
        case 1:
            return {1, pIndex, pWeapons, pSpecs, PrimaryPrices, pGunNames};
        case 2:
            return {2, sIndex, sWeapons, sSpecs, SecPrices, sGunNames};
        default:
            return {3, mIndex, mWeapons, mSpecs, MeleePrices, mGunNames};
    }
}

WeaponCounts WeaponSelection::counts() const {
    return {static_cast<int>(pWeapons.size()), static_cast<int>(sWeapons.size()),
            static_cast<int>(mWeapons.size())};
}

void WeaponSelection::updatePWeapon(bool updateonly, bool inc) {
    Refresh(CategoryOf(1), updateonly, inc);
}
void WeaponSelection::updateSWeapon(bool updateonly, bool inc) {
    Refresh(CategoryOf(2), updateonly, inc);
}
void WeaponSelection::updateMWeapon(bool updateonly, bool inc) {
    Refresh(CategoryOf(3), updateonly, inc);
}

void WeaponSelection::RefreshAll() {
    updatePWeapon(true, false);
    updateSWeapon(true, false);
    updateMWeapon(true, false);
}

void WeaponSelection::Refresh(const Category& category, bool updateonly, bool inc) {
    const int count = static_cast<int>(category.models.size());
    if (count == 0) {
        engine::Log::Error("WeaponSelection: category " + std::to_string(category.number) +
                           " has no weapons in the scene");
        return;
    }
    const int i = category.index =
        std::clamp(updateonly ? category.index : category.index + (inc ? 1 : -1), 1, count);

    SetShown(nextBtn, i != count);
    SetShown(prevBtn, i != 1);
    HideAllWeaponsAndSpecs();
    if (category.number == 2) {
        SetShown(handGunObj, true);
    } else {
        SetShown(*Entry(category.models, i), true);
        if (auto* spec = Entry(category.specs, i)) SetShown(*spec, true);
    }
    // Every category titles the weapon it shows; the name of another would pass for it.
    if (auto* name = Entry(category.names, i)) SetText(gunNameTxt, *name);

    prefs::Store& store = world().prefs();
    const bool owned = progress::IsUnlocked(store, progress::WeaponStatus(category.number, i));
    SetShown(Lock, !owned);
    if (owned) {
        SetText(ButtonText, kSelect);
    } else {
        if (auto* price = Entry(category.prices, i)) SetText(Price, std::to_string(*price));
        SetText(ButtonText, kBuy);
    }
    if (category.number == 3) {
        // The action button is the only way to buy or pick a melee weapon, and
        // leaving does not depend on it, so both stay on whatever it owns.
        SetShown(buyBtn, true);
        SetShown(continueBtn, true);
    } else {
        SetShown(buyBtn, !owned);
        SetShown(continueBtn, owned);
    }
    const bool selected = i == progress::Get(store, SelectionKey(category.number));
    if (selected) SetText(ButtonText, kSelected);
    // The hand gun panel marks its own guns; behind it a mark would only show through.
    const bool marked = owned && category.number != 2;
    SetShown(selectedMark, marked && selected);
    SetShown(ownedMark, marked && !selected);
    // The primary on display is the one CONTINUE takes; the others wait for the action button.
    SetText(ownedText, category.number == 1 ? "OWNED: CONTINUE TAKES IT" : "OWNED: PRESS SELECT");
}

void WeaponSelection::HideAllWeaponsAndSpecs() {
    for (const auto* list : {&pWeapons, &sWeapons, &mWeapons, &pSpecs, &sSpecs, &mSpecs}) {
        for (engine::GameObject* object : *list)
            SetShown(object, false);
    }
}

// ---------------------------------------------------------------- buttons

void WeaponSelection::next() {
    Refresh(CategoryOf(ActiveUpdate), false, true);
}
void WeaponSelection::prev() {
    Refresh(CategoryOf(ActiveUpdate), false, false);
}

void WeaponSelection::SelUpdateType(int type) {
    // Refused before anything changes, since type - 1 indexes TypeButtons below.
    if (type < 1 || type > 3) {
        engine::Log::Warning("WeaponSelection: there is no weapon category " + std::to_string(type));
        return;
    }
    ActiveUpdate = type;
    // No paging, so the category comes back at the weapon it last showed.
    Refresh(CategoryOf(type), true, false);

    engine::TweenSystem& tweens = world().tweens();
    auto shadow = [](engine::GameObject& tab, bool on) {
        if (engine::GameObject* s = tab.Find("Shadow")) s->SetActive(on);
    };
    for (engine::GameObject* tab : TypeButtons) {
        if (!tab) continue;
        // A tab still rising from a quick earlier press would otherwise climb past the reset.
        tweens.Stop(*tab);
        const engine::Vec3 at = tab->transform().position();
        tab->transform().SetPosition({at.x, typPosY, at.z});
        shadow(*tab, false);
    }
    if (engine::GameObject* tab = TypeButtons[static_cast<size_t>(type - 1)]) {
        // The target is counted from the resting height, not from where the tab stands, so
        // repeated presses don't add up: a rest of 100 gives 105 each time.
        tweens.MoveTo(*tab, {.y = typPosY + kTabRise},
                      {.time = kTabRiseTime, .ease = engine::Ease::EaseInCubic});
        shadow(*tab, true);
    }
}

void WeaponSelection::BuyButtonAction() {
    if (!ButtonText) return;
    const Category category = CategoryOf(ActiveUpdate);
    const int i = category.index;
    prefs::Store& store = world().prefs();
    const progress::IntKey& selection = SelectionKey(category.number);

    if (ButtonText->text == kSelect) {
        progress::Set(store, selection, i);
        ButtonText->text = kSelected;
        return;
    }
    if (ButtonText->text != kBuy) return;

    // The price comes from the list, not from the label. A weapon without one is refused rather
    // than given away.
    const int* price = Entry(category.prices, i);
    if (!price) {
        engine::Log::Error("WeaponSelection: weapon " + std::to_string(i) + " of category " +
                           std::to_string(category.number) + " has no price in the scene");
        return;
    }
    const int money = progress::Get(store, progress::TotalMoney);
    // Exactly enough is enough: 500 coins buy a weapon priced 500 and leave 0.
    if (money >= *price) {
        // The coins and the weapon go together: a kill or a failed save keeps both or neither.
        const bool bought = store.Atomically([&] {
            progress::Set(store, progress::TotalMoney, money - *price);
            progress::Set(store, progress::WeaponStatus(category.number, i), progress::Unlocked);
            progress::Set(store, selection, i);
        });
        if (!bought) {
            engine::Log::Error("WeaponSelection: weapon " + std::to_string(i) + " of category " +
                               std::to_string(category.number) + " could not be saved; it stays for sale");
            return;
        }
        // The category holds references, so the one taken before the purchase still serves. This
        // refresh hides the lock and, except for melee, swaps the action button for the continue
        // button.
        Refresh(category, true, false);
        ButtonText->text = kSelected;
    } else if (category.number == 1) {
        // Too few coins open the store for a primary; in the other categories the press changes
        // nothing.
        ShowStore();
    }
}

// Only an owned primary goes with the player: from another category the one
// on display may still be for sale.
void WeaponSelection::Continue() {
    prefs::Store& store = world().prefs();
    if (progress::IsUnlocked(store, progress::PWepStatus(pIndex))) {
        progress::Set(store, progress::SelWeapon1, pIndex);
    } else {
        engine::Log::Warning("WeaponSelection: primary weapon " + std::to_string(pIndex) +
                             " is not owned; \"SelWeapon1\" stays " +
                             std::to_string(progress::Get(store, progress::SelWeapon1)));
    }
    // The screen is left in either case; an unowned primary only means that the earlier selection
    // stands.
    world().LoadSceneAsync("LevelSelection", *this);
}

void WeaponSelection::GotoMenu() {
    world().LoadScene("Menu");
}

void WeaponSelection::ShowStore() {
    SetShown(StoreObj, true);
}
void WeaponSelection::CloseStore() {
    SetShown(StoreObj, false);
}

void WeaponSelection::ShowHandGuns() {
    SetShown(handGunObj, true);
}

void WeaponSelection::HideHandGuns() {
    SetShown(handGunObj, false);
    // Also resets ActiveUpdate and the tabs, so paging and the action button work on primaries
    // again.
    SelUpdateType(1);
}

// ---------------------------------------------------------------- unlock all

// The melee category is refreshed last, so it is what stays on display, with
// the hand gun panel open, whatever category was active.
void WeaponSelection::UnLockAllGuns(bool unlock) {
    // The statuses are written first because Refresh reads ownership back from the preferences.
    progress::SetAllWeapons(world().prefs(), counts(), unlock);
    RefreshAll();
}

// The store and the counts are passed in because there may be no open screen to take them from.
void WeaponSelection::UnlockAllGunsFromPurchase(prefs::Store& store, const WeaponCounts& counts) {
    progress::SetAllWeapons(store, counts, true);
    if (instance) instance->RefreshAll();
}
