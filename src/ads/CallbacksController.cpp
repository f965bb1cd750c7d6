/*
 * Turns earned rewards and store products into changes of the player's saved data. A video's
 * outcome is settled by the reward type and amount held in AdManager at the moment of the
 * callback, and coin rewards go on through AddCoins, which saves before it thanks. A product id is
 * looked up in the purchase controller's two lists, and its position there selects the effect from
 * the tables in progress::products.
 */
#include "ads/CallbacksController.h"

#include <algorithm>
#include <string>

#include "ads/CoinsAddedPopUp.h"
#include "controllers/Registry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "progress/Coins.h"
#include "progress/Keys.h"
#include "progress/Missions.h"
#include "progress/ProductEffects.h"

CallbacksController* CallbacksController::instance = nullptr;

void CallbacksController::Awake() {
    instance = this;
    world().DontDestroyOnLoad(gameObject());
}

void CallbacksController::OnDestroy() {
    // Clears the pointer only if it still names this object, so a controller that woke later stays
    // reachable.
    if (instance == this) instance = nullptr;
}

void CallbacksController::VideoRewardCallback(bool isRewarded) {
    if (!isRewarded || !AdManager::instance) return;
    const AdManager& manager = *AdManager::instance;
    switch (manager.VideoRewardType) {
        case RewardType::Coins:
            engine::Log::Info("------ Give coins as reward");
            AddCoins(manager.VideoRewardCoins, RewardDescType::WatchVideo, RewardType::Coins);
            break;
        // Features that grant something else than coins apply it in their own callback.
        case RewardType::DoubleCoins:
            engine::Log::Info("----- Give Double coins as reward");
            break;
        case RewardType::Resume:
            engine::Log::Info("----- Resume Game play");
            break;
        case RewardType::WelcomeGift:
        case RewardType::WatchVideoAgain:
            break;
    }
}

void CallbacksController::AddCoins(int coins, RewardDescType rewardDescType, RewardType rewardType) {
    progress::AddCoins(world().prefs(), coins, "a reward");
    // The coins are already in the store here; these two rewards skip only the popup.
    if (rewardType == RewardType::WelcomeGift || rewardType == RewardType::WatchVideoAgain) return;
    if (CoinsAddedPopUp::instance) CoinsAddedPopUp::instance->Open(coins, rewardDescType);
}

void CallbacksController::InAppCallBacks(std::string_view productID) {
    const controllers::Purchases* store = controllers::purchases.get();
    if (!store) {
        engine::Log::Error("CallbacksController: no InAppController to look " + std::string(productID) +
                           " up in");
        return;
    }
    InAppCallBacks(productID, store->Consumables(), store->NonConsumables());
}

// The order of both lists is part of the contract: an id at position 2 of ConsumableProducts pays
// kCoinPacks[2]. An id in neither list changes nothing, and one listed twice is applied at both
// positions. Repeating an unlock writes the same flags again, but repeating a coin pack adds its
// coins again.
void CallbacksController::InAppCallBacks(std::string_view productID,
                                         const std::vector<std::string>& ConsumableProducts,
                                         const std::vector<std::string>& NonConsumableProducts) {
    namespace products = progress::products;
    prefs::Store& store = world().prefs();
    // A list shorter than the table it is matched against yields no match for the missing
    // positions instead of reading past its end.
    auto matches = [productID](const std::vector<std::string>& products, size_t position) {
        if (position >= products.size() || products[position] != productID) return false;
        engine::Log::Info("Purchase Success product ID=" + std::string(productID));
        return true;
    };
    for (size_t i = 0; i < products::kCoinPacks.size(); ++i) {
        if (matches(ConsumableProducts, i))
            progress::AddCoins(store, products::kCoinPacks[i], "coin pack " + std::string(productID));
    }
    for (int i = 0; i < products::kUnlockOffers; ++i) {
        if (!matches(NonConsumableProducts, static_cast<size_t>(i))) continue;
        // Every mission open, and never fewer than a player who has finished them all has open.
        // What a product opens is also taken off sale: the everything product must not leave
        // the unlock offers selling what it gave.
        if (products::OpensAllMissions(i)) {
            progress::Set(store, progress::LevelsUnlocked,
                          std::max(progress::kMissions, progress::Get(store, progress::LevelsUnlocked)));
            progress::Set(store, progress::LevelsUnlockedA, 1);
        }
        // Written whether or not the weapon screen is open; an open one shows it at once.
        if (products::OpensAllWeapons(i)) {
            // The store is written before the screen refreshes, so a redraw that reads it finds
            // the new weapons.
            progress::SetAllWeapons(store, weaponCounts, true);
            if (controllers::WeaponScreen* screen = controllers::weaponScreen.get()) screen->RefreshAll();
            progress::Set(store, progress::UpgradeUnlockedA, 1);
        }
        // Reached for every matched position, including one that opens neither missions nor
        // weapons, so each unlock offer also turns advertisements off.
        progress::Set(store, progress::NoAds, progress::True);
    }
}
