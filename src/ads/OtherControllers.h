#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

// The controllers the kit hands work on to: the purchase controller and its offer pages, the
// rate and share pages, the game services, the notifications and the social bar (src/store),
// and the weapon screen (src/frontend). They are built on the ads side, so the ads side knows
// them only by what it asks of them here. Each takes its place below when it wakes and leaves
// it when it is destroyed, as its own `instance` does; while a place is empty the kit skips
// the call, as it does for a controller that is not there.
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

// One place: the controller in it, or null when there is none or it is gone.
template <class T>
class Place {
public:
    T* get() const { return alive_.expired() ? nullptr : held_; }
    // `controller` is a component implementing T; its lifetime empties the place.
    template <class C>
    void Take(C& controller) {
        held_ = &controller;
        alive_ = controller.Lifetime();
    }
    void Leave(const T& controller) {
        if (held_ != &controller) return;
        held_ = nullptr;
        alive_.reset();
    }

private:
    T* held_ = nullptr;
    std::weak_ptr<void> alive_;
};

inline Place<Popup> ratePage;
inline Place<Popup> sharePage;
inline Place<Popup> socialBar;
inline Place<Offer> upgradesOffer;
inline Place<Offer> levelsOffer;
inline Place<Purchases> purchases;
inline Place<GameServices> gameServices;
inline Place<Notifications> notifications;
inline Place<WeaponScreen> weaponScreen;

}  // namespace controllers
