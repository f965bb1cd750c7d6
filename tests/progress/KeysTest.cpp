/*
 * Pins how typed progress keys map onto a key-value store: the exact name each is saved under,
 * what it reads before any write, and how strictly saved words are compared. The table-driven
 * tests give every row a new MemoryStore, so a value left by one row cannot satisfy another. The
 * key tables first read the key while absent, then write through progress::Set and read back
 * through the store's own getter by literal name. That last step bypasses the key, so a wrong name
 * inside it shows up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/prefs/Store.h"
#include "progress/Keys.h"

namespace progresstest {
namespace {

// The saved names are the save format: a renamed constant must not rename its key.
TEST(ProgressKeysTest, IntKeysReadTheirDefaultWhenAbsentAndSaveUnderTheirName) {
    struct Case {
        progress::IntKey key;
        // Typed out as a literal instead of being taken from the key, so a change to the stored
        // name makes the row fail.
        const char* savedName;
        // The value Get gives before any write; the test also derives the value it writes from
        // this one.
        int absent;
    };
    // The default belongs to each key: LastShownMGIndex starts at -1 and MyCoins at 100, so a Get
    // that fell back to a plain 0 would fail on those two rows.
    const std::vector<Case> cases = {
        {progress::SelectedLevel, "SelectedLevel", 0},
        {progress::LevelsUnlocked, "LevelsUnlocked", 0},
        {progress::TotalMoney, "TotalMoney", 0},
        {progress::SelWeapon1, "SelWeapon1", 0},
        {progress::SelWeapon2, "SelWeapon2", 0},
        {progress::SelWeapon3, "SelWeapon3", 0},
        {progress::SessionCount, "SessionCount", 0},
        {progress::MenuPageNavigationCount, "MenuPageNavigationCount", 0},
        {progress::LevelsPageNavigationCount, "LevelsPageNavigationCount", 0},
        {progress::UpgradePageNavigationCount, "UpgradePageNavigationCount", 0},
        {progress::LevelsUnlockedA, "LevelsUnlockedA", 0},
        {progress::UpgradeUnlockedA, "UpgradeUnlockedA", 0},
        {progress::ScocialBtnType, "ScocialBtnType", 0},
        {progress::LastShownMGIndex, "LastShownMGIndex", -1},
        {progress::EnableFullScreen, "EnableFullScreen", 0},
        {progress::LastUsedNotificationID, "LastUsedNotificationID", 0},
        {progress::MyCoins, "MyCoins", 100},
    };
    for (const Case& c : cases) {
        // All rows share the same assertion lines, so the trace is what tells which key failed.
        SCOPED_TRACE(c.savedName);
        prefs::MemoryStore store;
        EXPECT_FALSE(progress::Has(store, c.key));
        EXPECT_EQ(progress::Get(store, c.key), c.absent);
        // Adding 41 makes the written value differ from the default (0 gives 41, -1 gives 40, 100
        // gives 141), so a Set that stored nothing cannot pass the reads below.
        progress::Set(store, c.key, c.absent + 41);
        EXPECT_TRUE(progress::Has(store, c.key));
        // The fallback passed here is the default, not the expected value: had Set written under
        // another name, this would not return c.absent + 41.
        EXPECT_EQ(store.GetInt(c.savedName, c.absent), c.absent + 41);
        EXPECT_EQ(progress::Get(store, c.key), c.absent + 41);
    }
}

TEST(ProgressKeysTest, TextKeysReadTheirDefaultWhenAbsentAndSaveUnderTheirName) {
    struct Case {
        progress::TextKey key;
        const char* savedName;
        const char* absent;
    };
    // Here too the default is set key by key: the first ten rows read "false" before any write,
    // the remaining five do not.
    const std::vector<Case> cases = {
        {progress::NoAds, "NoAds", "false"},
        {progress::IsRated, "IsRated", "false"},
        {progress::IsFBShared, "IsFBShared", "false"},
        {progress::IsGotWelcomeGift, "IsGotWelcomeGift", "false"},
        {progress::FacebookUsed, "FacebookUsed", "false"},
        {progress::YoutubeUsed, "YoutubeUsed", "false"},
        {progress::TwitterUsed, "TwitterUsed", "false"},
        {progress::InstagramUsed, "InstagramUsed", "false"},
        {progress::IsGoogleAuthenticate, "IsGoogleAuthenticate", "false"},
        {progress::ResumeAlwaysPurchased, "ResumeAlwaysPurchased", "false"},
        {progress::IsRestored, "IsRestored", ""},
        {progress::firstTime, "firstTime", ""},
        {progress::NotificationTime, "NotificationTime", ""},
        {progress::StoryShown, "StoryShown", ""},
        {progress::PlayerName, "PlayerName", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.savedName);
        prefs::MemoryStore store;
        EXPECT_FALSE(progress::Has(store, c.key));
        EXPECT_EQ(progress::Get(store, c.key), c.absent);
        // This word is no row's default and neither "true" nor "false": a text key stores whatever
        // text it is given.
        progress::Set(store, c.key, "written");
        EXPECT_TRUE(progress::Has(store, c.key));
        EXPECT_EQ(store.GetString(c.savedName), "written");
    }
}

TEST(ProgressKeysTest, NumberedFamiliesAppendTheNumberToTheirName) {
    struct Case {
        progress::NumberedTextKey key;
        const char* savedName;
        const char* absent;
    };
    // The number is appended in plain decimal without padding, so 12 gives "MWepStatus12", and 0
    // is a valid number. The saved prefix can differ from the function's name:
    // ConsumableProductPrice(0) saves under "consumableProducts_0".
    const std::vector<Case> cases = {
        {progress::PWepStatus(3), "PWepStatus3", ""},
        {progress::SWepStatus(0), "SWepStatus0", ""},
        {progress::MWepStatus(12), "MWepStatus12", ""},
        {progress::ConsumableProductPrice(0), "consumableProducts_0", "BUY"},
        {progress::NonConsumableProductPrice(7), "nonConsumableProducts_7", "BUY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.savedName);
        prefs::MemoryStore store;
        // The key carries its finished name, so the joining of prefix and number is checked before
        // the store is involved.
        EXPECT_EQ(c.key.name, c.savedName);
        EXPECT_FALSE(progress::Has(store, c.key));
        EXPECT_EQ(progress::Get(store, c.key), c.absent);
        progress::Set(store, c.key, "$0.99");
        EXPECT_EQ(store.GetString(c.savedName), "$0.99");
    }
}

TEST(ProgressKeysTest, TextOfTheOtherKindReadsAsTheKeysDefault) {
    prefs::MemoryStore store;
    // Both writes go straight to the store, since the typed keys would save the matching kind:
    // MyCoins is read as a number but gets text, NoAds is read as text but gets a number.
    store.SetString("MyCoins", "500");
    store.SetInt("NoAds", 1);
    // The text "500" is not parsed into a number: the read gives the default 100, not 500.
    EXPECT_EQ(progress::Get(store, progress::MyCoins), 100);
    EXPECT_EQ(progress::Get(store, progress::NoAds), "false");
    // Has reports that an entry exists under the name, not that it can be read as the key's kind.
    // A true result therefore does not promise that Get returns what was stored.
    EXPECT_TRUE(progress::Has(store, progress::MyCoins));
}

// Flags and weapon states are matched exactly, never by case or by sense.
TEST(ProgressKeysTest, OnlyTheExactWordCountsAsYesOrUnlocked) {
    struct Case {
        const char* saved;  // nullptr: never written
        bool isTrue;
        bool isUnlocked;
    };
    // No word satisfies both checks: "true" is not unlocked and "Unlocked" is not true. Other
    // casing, a leading space and "1" satisfy neither.
    const std::vector<Case> cases = {
        {"true", true, false},      {"True", false, false},     {"TRUE", false, false},
        {" true", false, false},    {"1", false, false},        {"", false, false},
        {"Unlocked", false, true},  {"unlocked", false, false}, {"Locked", false, false},
        {"UNLOCKED", false, false}, {nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved ? c.saved : "(absent)");
        prefs::MemoryStore store;
        // The null row skips both writes, so it covers keys that were never saved: they count as
        // neither true nor unlocked.
        if (c.saved) {
            progress::Set(store, progress::NoAds, c.saved);
            // The same word goes into a flag and a weapon state, so each row tests both
            // comparisons.
            progress::Set(store, progress::PWepStatus(2), c.saved);
        }
        EXPECT_EQ(progress::IsTrue(store, progress::NoAds), c.isTrue);
        EXPECT_EQ(progress::IsUnlocked(store, progress::PWepStatus(2)), c.isUnlocked);
    }
}

}  // namespace
}  // namespace progresstest
