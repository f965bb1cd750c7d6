#pragma once

#include <string>
#include <vector>

#include "controllers/Instance.h"

namespace engine {
class GameObject;
}

// The controllers that the ad kit (src/ads) hands work on to: the purchase
// controller and its offer pages, the rate and share pages, the game services,
// the notifications and the social bar (src/store), and the weapon screen
// (src/frontend). Those folders sit above the kit and include it, so the kit
// knows them only by what it asks of them here, in the slot each one's static
// `instance` is kept in. While a slot is empty the kit skips the call, as it
// does for a controller that is not there.
namespace controllers {

// A popup the kit opens and closes: the rate and share pages, the social bar.
class Popup {
public:
    virtual void Open() = 0;
    virtual void Close() = 0;

protected:
    ~Popup() = default;
};

// An unlock-all offer that the page counts and the notifications open, full price or discounted.
class Offer {
public:
    virtual void OpenOffer(bool discount) = 0;

protected:
    ~Offer() = default;
};

// The purchase controller: buys by position, and keeps the catalogue the positions refer to.
class Purchases {
public:
    virtual void BuyProductID(int InAppIndex, bool IsNonConsumable, engine::GameObject* BuyBtn) = 0;
    virtual const std::vector<std::string>& Consumables() const = 0;     // coin packs by position
    virtual const std::vector<std::string>& NonConsumables() const = 0;  // no-ads and unlock-all products

protected:
    ~Purchases() = default;
};

// The game services: sign-in, leaderboard and achievements.
class GameServices {
public:
    virtual void CheckAutoSignIn() = 0;
    virtual void SubmitScoreToLB(int score) = 0;
    virtual void ShowLeaderBoards() = 0;
    virtual void ShowAchievements() = 0;
    virtual void Check_UnlockAchievement(int LvlNo) = 0;

protected:
    ~GameServices() = default;
};

// The notifications, started by the remote configuration with the push identifiers it read.
class Notifications {
public:
    virtual void StartPush(const std::string& appId, const std::string& projectId) = 0;

protected:
    ~Notifications() = default;
};

// The open weapon screen, shown again when a purchase changes which weapons are owned.
class WeaponScreen {
public:
    virtual void RefreshAll() = 0;

protected:
    ~WeaponScreen() = default;
};

// ---------------------------------------------------------------- the slots, by whose instance fills them
inline Slot<Popup> ratePage;               // RatePage::instance
inline Slot<Popup> sharePage;              // SharePage::instance
inline Slot<Popup> socialBar;              // SocialBtnsController::instance
inline Slot<Offer> upgradesOffer;          // UpgradesInAppPage::instance
inline Slot<Offer> levelsOffer;            // LevelsInAppPage::instance
inline Slot<Purchases> purchases;          // InAppController::_Instance
inline Slot<GameServices> gameServices;    // PlayServicesController::instance
inline Slot<Notifications> notifications;  // NotificationController::instance
inline Slot<WeaponScreen> weaponScreen;    // WeaponSelection::instance

}  // namespace controllers
