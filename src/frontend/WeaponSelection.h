#pragma once

#include <array>
#include <string>
#include <vector>

#include "controllers/Registry.h"
#include "platform/engine/Component.h"
#include "progress/WeaponStatus.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace prefs {
class Store;
}

// The weapon screen: the player browses the primary, secondary (hand gun) and
// melee weapons one at a time on a turntable, buys them with coins and picks
// the ones the next mission starts with. Weapon n of a category here is
// weapon n of that category in the mission, so every array is filled by the
// scene from the same content the mission is built from.
//
// Categories: 1 primary ("PWepStatus" + n, "SelWeapon1"), 2 secondary
// ("SWepStatus" + n, "SelWeapon2"), 3 melee ("MWepStatus" + n, "SelWeapon3").
class WeaponSelection : public engine::Component, public controllers::WeaponScreen {
public:
    // The open weapon screen, null while none is open.
    static inline controllers::Instance<WeaponSelection, controllers::WeaponScreen> instance{
        controllers::weaponScreen};

    // ------------------------------------------------------------ fields, as the scene sets them
    engine::Transform* WeaponParent = nullptr;  // turntable carrying the weapon models
    float rotateSpeed = 10;                     // turntable speed, degrees per second
    int pIndex = 1;                             // weapon on display in each category, 1-based
    int sIndex = 1;
    int mIndex = 1;
    std::vector<engine::GameObject*> pWeapons, sWeapons, mWeapons;  // models; their lengths are the counts
    std::vector<engine::GameObject*> pSpecs, sSpecs, mSpecs;        // stats panels, parallel to the models
    std::vector<std::string> pGunNames;                             // primary names, parallel to pWeapons
    std::vector<std::string> sGunNames, mGunNames;                  // and the other two categories'
    std::vector<int> PrimaryPrices, SecPrices, MeleePrices;         // coins, entry n - 1 for weapon n
    int ActiveUpdate = 1;                        // active category: 1 primary, 2 secondary, 3 melee
    engine::GameObject* Lock = nullptr;          // marker shown on a weapon not owned
    engine::GameObject* ownedMark = nullptr;     // shown on an owned weapon the category has not selected
    engine::Text* ownedText = nullptr;           // inside it: how that weapon is taken
    engine::GameObject* selectedMark = nullptr;  // shown on the weapon the category has selected
    engine::Text* Price = nullptr;               // price of the weapon on display
    engine::Text* ButtonText = nullptr;          // action caption: "Buy", "Select" or "Selected"
    engine::GameObject* buyBtn = nullptr;        // the action button
    engine::GameObject* continueBtn = nullptr;   // on to the mission selection
    engine::GameObject* nextBtn = nullptr;       // paging
    engine::GameObject* prevBtn = nullptr;
    engine::Text* gunNameTxt = nullptr;                // name of the weapon on display
    engine::Text* MoneyText = nullptr;                 // coin balance
    std::array<engine::GameObject*, 3> TypeButtons{};  // category tabs, entry c - 1 for category c; each
                                                       // carries its drop shadow as a child named "Shadow"
    float typPosY = 0;                                 // resting world height of the tabs, taken at opening
    engine::GameObject* StoreObj = nullptr;            // coin store panel
    engine::GameObject* handGunObj = nullptr;          // hand gun panel

    // ------------------------------------------------------------ button handlers
    void next();
    void prev();
    void SelUpdateType(int type);  // 1, 2 or 3
    void BuyButtonAction();        // what it does follows the caption
    void Continue();               // stores the primary on display and goes to the mission selection
    void GotoMenu();
    void ShowStore();
    void CloseStore();
    void ShowHandGuns();
    void HideHandGuns();  // and back to the primary category

    // ------------------------------------------------------------ refreshes
    // `updateonly` false pages first, forward when `inc`; the index stays within the category.
    void updatePWeapon(bool updateonly, bool inc);
    void updateSWeapon(bool updateonly, bool inc);
    void updateMWeapon(bool updateonly, bool inc);
    void HideAllWeaponsAndSpecs();

    // ------------------------------------------------------------ called by others
    // True after an unlock-all-weapons purchase: every weapon owned. False locks
    // all but the free first weapon of each category, leaving the selections alone.
    void UnLockAllGuns(bool unlock);
    // The unlock-all-weapons purchase from any page: the status keys are written
    // whether or not a weapon screen is open, and an open one is refreshed.
    static void UnlockAllGunsFromPurchase(prefs::Store& store, const WeaponCounts& counts);
    void RefreshMoney();  // the coin label, at once
    // Turntable speed for a swipe of `axis` on "GunSwipe", degrees per second.
    static float SwipeSpeed(float axis);

protected:
    void Awake() override;  // the screen opens
    void Update() override;
    void OnDestroy() override;

private:
    // One category's arrays and keys, so the three refreshes share one procedure.
    struct Category {
        int number;  // 1, 2 or 3
        int& index;
        const std::vector<engine::GameObject*>& models;
        const std::vector<engine::GameObject*>& specs;
        const std::vector<int>& prices;
        const std::vector<std::string>& names;
    };
    Category CategoryOf(int number);
    void Refresh(const Category& category, bool updateonly, bool inc);
    WeaponCounts counts() const;
    void RefreshAll() override;  // primary, secondary, melee, without paging
};
