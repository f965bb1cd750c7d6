#pragma once

#include <string>
#include <string_view>

#include "platform/prefs/Store.h"

namespace progress {

// Every key the game saves, each with the value its readers take when the key
// has never been written. Reading and writing through these keeps a name and
// its default from drifting apart between the places that use it.
struct IntKey {
    std::string_view name;
    int absent;
};

struct TextKey {
    std::string_view name;
    std::string_view absent;
};

// One of a numbered family (one key per weapon or product). Its name is built
// at run time, so it owns it.
struct NumberedTextKey {
    std::string name;
    std::string_view absent;

    TextKey key() const { return {name, absent}; }
};

// Saved texts are compared exactly: "True" is not "true".
inline constexpr std::string_view True = "true";
inline constexpr std::string_view False = "false";
inline constexpr std::string_view Unlocked = "Unlocked";
inline constexpr std::string_view Locked = "Locked";

// ---------------------------------------------------------------------------
// Mission and progression: where the player is, what they have earned, what
// they carry and which weapons they own.
// ---------------------------------------------------------------------------
inline constexpr IntKey SelectedLevel{"SelectedLevel", 0};
inline constexpr IntKey LevelsUnlocked{"LevelsUnlocked", 0};
inline constexpr IntKey TotalMoney{"TotalMoney", 0};
inline constexpr IntKey SelWeapon1{"SelWeapon1", 0};
inline constexpr IntKey SelWeapon2{"SelWeapon2", 0};
inline constexpr IntKey SelWeapon3{"SelWeapon3", 0};
inline constexpr TextKey StoryShown{"StoryShown", ""};
inline constexpr TextKey PlayerName{"PlayerName", ""};
inline constexpr TextKey firstTime{"firstTime", ""};

// Ownership of weapon n of each slot; absent means locked.
NumberedTextKey PWepStatus(int n);
NumberedTextKey SWepStatus(int n);
NumberedTextKey MWepStatus(int n);

// ---------------------------------------------------------------------------
// Sessions, navigation and display: counters kept across runs and the screen
// setting.
// ---------------------------------------------------------------------------
inline constexpr IntKey SessionCount{"SessionCount", 0};
inline constexpr IntKey MenuPageNavigationCount{"MenuPageNavigationCount", 0};
inline constexpr IntKey LevelsPageNavigationCount{"LevelsPageNavigationCount", 0};
inline constexpr IntKey UpgradePageNavigationCount{"UpgradePageNavigationCount", 0};
inline constexpr IntKey LevelsUnlockedA{"LevelsUnlockedA", 0};
inline constexpr IntKey UpgradeUnlockedA{"UpgradeUnlockedA", 0};
inline constexpr IntKey EnableFullScreen{"EnableFullScreen", 0};
// The mouse's look in a mission at a desktop: speed in percent, and 1 when forward looks down.
inline constexpr IntKey MouseSensitivity{"MouseSensitivity", 100};
inline constexpr IntKey InvertLook{"InvertLook", 0};
// 1 while the frames-per-second counter shows, from the first mission on.
inline constexpr IntKey ShowFpsCounter{"ShowFpsCounter", 1};
// How finely a window draws the missions: 0 low, 1 medium, 2 high.
inline constexpr IntKey GraphicsQuality{"GraphicsQuality", 2};
// How loud the music and the effects are heard, in percent, under the sound switch.
inline constexpr IntKey MusicVolume{"MusicVolume", 100};
inline constexpr IntKey EffectsVolume{"EffectsVolume", 100};

// ---------------------------------------------------------------------------
// Monetisation, store and services: coins, purchases, ads, ratings, social
// sharing, sign-in and notifications.
// ---------------------------------------------------------------------------
inline constexpr IntKey MyCoins{"MyCoins", 100};
inline constexpr IntKey ScocialBtnType{"ScocialBtnType", 0};
inline constexpr IntKey LastShownMGIndex{"LastShownMGIndex", -1};
inline constexpr IntKey LastUsedNotificationID{"LastUsedNotificationID", 0};
inline constexpr TextKey NoAds{"NoAds", False};
inline constexpr TextKey IsRated{"IsRated", False};
inline constexpr TextKey IsFBShared{"IsFBShared", False};
inline constexpr TextKey IsGotWelcomeGift{"IsGotWelcomeGift", False};
inline constexpr TextKey FacebookUsed{"FacebookUsed", False};
inline constexpr TextKey YoutubeUsed{"YoutubeUsed", False};
inline constexpr TextKey TwitterUsed{"TwitterUsed", False};
inline constexpr TextKey InstagramUsed{"InstagramUsed", False};
inline constexpr TextKey IsGoogleAuthenticate{"IsGoogleAuthenticate", False};
inline constexpr TextKey ResumeAlwaysPurchased{"ResumeAlwaysPurchased", False};
inline constexpr TextKey IsRestored{"IsRestored", ""};
inline constexpr TextKey NotificationTime{"NotificationTime", ""};

// The price text shown for store product i; "BUY" until a price has been saved.
NumberedTextKey ConsumableProductPrice(int i);
NumberedTextKey NonConsumableProductPrice(int i);

// Present once the purchase with this store transaction id was granted: a
// purchase the store delivers again (the game stopped before the store heard
// it was granted) is then confirmed without being granted twice.
NumberedTextKey GrantedPurchase(std::string_view transactionId);

int Get(const prefs::Store& store, const IntKey& key);
std::string Get(const prefs::Store& store, const TextKey& key);
void Set(prefs::Store& store, const IntKey& key, int value);
void Set(prefs::Store& store, const TextKey& key, std::string_view value);
bool Has(const prefs::Store& store, const IntKey& key);
bool Has(const prefs::Store& store, const TextKey& key);

// Exactly "true"; any other text, or none, is no.
bool IsTrue(const prefs::Store& store, const TextKey& key);
// Exactly "Unlocked"; any other text, or none, is locked.
bool IsUnlocked(const prefs::Store& store, const TextKey& key);

inline std::string Get(const prefs::Store& store, const NumberedTextKey& key) {
    return Get(store, key.key());
}
inline void Set(prefs::Store& store, const NumberedTextKey& key, std::string_view value) {
    Set(store, key.key(), value);
}
inline bool Has(const prefs::Store& store, const NumberedTextKey& key) {
    return Has(store, key.key());
}
inline bool IsTrue(const prefs::Store& store, const NumberedTextKey& key) {
    return IsTrue(store, key.key());
}
inline bool IsUnlocked(const prefs::Store& store, const NumberedTextKey& key) {
    return IsUnlocked(store, key.key());
}

}  // namespace progress
