/*
 * Drives the weapon selection screen by pressing its buttons by path, then reads back the saved
 * keys, the screen's page indexes and which objects are shown. Categories are plain numbers
 * throughout: 1 primary, 2 secondary, 3 melee, and the helpers at the top turn such a number into
 * a weapon list, a key or a tab button, so that one test body can serve several categories.
 * Anything a test wants saved beforehand goes into the store before OpenScreen, because opening
 * already acts on the saved keys and writes the free weapons. Cases that differ only in data are
 * parameterised, with names built from that data.
 */
#include <climits>
#include <cmath>
#include <string>

#include "CaseName.h"
#include "SelectionFixture.h"
#include "frontend/WeaponSelection.h"
#include "platform/engine/Tween.h"
#include "progress/Keys.h"

namespace {

using selectiontest::Weapons;

// Any number other than 1 or 2 gives the melee list, here and in the helpers below. The list
// counts from 0 while keys and page indexes count from 1, so weapon 2 is List(c)[1] but Status(c,
// 2).
const std::vector<WeaponSpec>& List(int category) {
    return category == 1 ? Weapons().primary : category == 2 ? Weapons().secondary : Weapons().melee;
}
progress::NumberedTextKey Status(int category, int n) {
    return category == 1   ? progress::PWepStatus(n)
           : category == 2 ? progress::SWepStatus(n)
                           : progress::MWepStatus(n);
}
// The value under this key is the number of the equipped weapon counted from 1: a saved 3 means
// List(category)[2].
const progress::IntKey& Selection(int category) {
    return category == 1 ? progress::SelWeapon1 : category == 2 ? progress::SelWeapon2 : progress::SelWeapon3;
}
// The path serves two purposes: it is the button to press, and its last part names the cases of
// WeaponCategoryTest.
const char* Tab(int category) {
    return category == 1 ? "Canvas/Primary" : category == 2 ? "Canvas/Secondary" : "Canvas/Melee";
}

// Helpers shared by the tests that need the real screen; they take a category number or a key, so
// the loops below need no branches of their own.
class WeaponSelectionTest : public selectiontest::SelectionFixture {
protected:
    // Reaches the screen through its static instance pointer. The reference holds only while the
    // scene is loaded: leaving for the menu sets the pointer back to null. An ASSERT cannot stand
    // here, as it needs a function returning void.
    WeaponSelection& OpenScreen() {
        Open("WeaponSelection");
        EXPECT_NE(WeaponSelection::instance, nullptr);
        return *WeaponSelection::instance;
    }
    // Gives the screen's own field, not a copy, so a later read sees the page after further
    // presses.
    int& Index(WeaponSelection& screen, int category) {
        return category == 1 ? screen.pIndex : category == 2 ? screen.sIndex : screen.mIndex;
    }
    // The overload follows the kind of key: text for ownership, a number for selections and coins.
    // Both read the store directly, so they prove what was saved and not merely what the screen
    // displays.
    std::string Key(const progress::NumberedTextKey& key) { return progress::Get(store, key); }
    int Key(const progress::IntKey& key) { return progress::Get(store, key); }
};

// Starts from a store with no keys written by the test, so everything found afterwards was put
// there by opening the screen.
TEST_F(WeaponSelectionTest, FirstOpeningOwnsAndEquipsWeaponOneOfEachCategory) {
    // Added before the screen opens, since the last check expects opening to have lifted the mute.
    engine::AudioSource& music = AddMutedMusic();
    WeaponSelection& screen = OpenScreen();
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(Key(Selection(c)), 1) << "category " << c;
        EXPECT_EQ(Key(Status(c, 1)), "Unlocked") << "category " << c;
        // The key is absent, not "Locked": a weapon that was never bought leaves no trace in the
        // store.
        EXPECT_FALSE(progress::Has(store, Status(c, 2))) << "category " << c;
    }
    EXPECT_EQ(screen.ActiveUpdate, 1);
    EXPECT_EQ(Text("Canvas/GunName"), Weapons().primary[0].name);
    EXPECT_EQ(Text("Canvas/Buy/Text"), "Selected");
    EXPECT_TRUE(Shown("Turntable/Primary1"));
    EXPECT_TRUE(Shown("Canvas/PrimarySpec1"));
    EXPECT_FALSE(Shown("Turntable/Primary2"));
    EXPECT_FALSE(Shown("Canvas/Lock"));
    EXPECT_TRUE(Shown("Canvas/Continue"));
    // The button is hidden although its label was read as "Selected" above; the label is kept up
    // to date either way.
    EXPECT_FALSE(Shown("Canvas/Buy"));
    EXPECT_FALSE(music.mute);
}

// Saved selections are kept; weapon 1 of each category is owned again even after a lock-all wrote "Locked".
TEST_F(WeaponSelectionTest, OpeningKeepsSavedSelectionsAndShowsTheSavedPrimary) {
    progress::Set(store, progress::SelWeapon1, 3);
    progress::Set(store, progress::SelWeapon3, 2);
    progress::Set(store, progress::PWepStatus(3), "Unlocked");
    progress::Set(store, progress::SWepStatus(1), "Locked");
    WeaponSelection& screen = OpenScreen();
    EXPECT_EQ(screen.pIndex, 3);
    // Melee weapon 2 was never unlocked here, yet its selection stays: opening does not check a
    // saved selection against ownership.
    EXPECT_EQ(Key(progress::SelWeapon3), 2);
    EXPECT_EQ(Key(progress::SWepStatus(1)), "Unlocked");
    EXPECT_EQ(Text("Canvas/GunName"), Weapons().primary[2].name);
    EXPECT_EQ(Text("Canvas/Buy/Text"), "Selected");
}

// One row: what is saved before opening, which page is visited, and the plate expected there. The
// name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct Display {
    const char* name;
    int category;
    int shown;         // weapon paged to
    bool owned;        // of weapon `shown`
    int selected;      // the category's selection key
    const char* mark;  // "Lock", "Selected" or "Owned": the one plate on show
};

class DisplayTest : public WeaponSelectionTest, public ::testing::WithParamInterface<Display> {};

// Each tab titles the weapon it shows, prices it in coins, and marks an owned
// one as selected or as waiting to be taken.
TEST_P(DisplayTest, TheTabTitlesThePricesAndMarksTheWeaponOnDisplay) {
    const Display& d = GetParam();
    // A weapon not owned gets no key at all, which the screen treats as for sale. For weapon 1 the
    // line changes nothing in the end, as opening unlocks it anyway.
    if (d.owned) progress::Set(store, Status(d.category, d.shown), "Unlocked");
    progress::Set(store, Selection(d.category), d.selected);
    OpenScreen();
    Press(Tab(d.category));
    // Pages forward from weapon 1, so a `shown` of 2 takes one press. That count relies on
    // `selected` being 1 in the rows: the primary tab opens at the saved weapon, and a saved 2
    // would put the same press on weapon 3.
    for (int n = 1; n < d.shown; ++n)
        Press("Canvas/Next");
    const WeaponSpec& weapon = List(d.category)[static_cast<size_t>(d.shown - 1)];
    EXPECT_EQ(Text("Canvas/GunName"), weapon.name);
    // Every plate is compared, not just the expected one, so two plates at once fail as surely as
    // none.
    for (const char* mark : {"Lock", "Selected", "Owned"})
        EXPECT_EQ(Shown(std::string("Canvas/") + mark), std::string(mark) == d.mark) << mark;
    // Wrapped in std::string because == on two char pointers would compare addresses, not text.
    if (std::string(d.mark) == "Lock") {
        EXPECT_TRUE(Shown("Canvas/Lock/Coin"));
        EXPECT_EQ(Text("Canvas/Lock/Price"), std::to_string(weapon.price));
    }
    if (std::string(d.mark) == "Owned") {
        // The wording differs because Continue stores the primary on display by itself, while an
        // owned melee weapon has to be selected first.
        EXPECT_EQ(Text("Canvas/Owned/Text"),
                  d.category == 1 ? "OWNED: CONTINUE TAKES IT" : "OWNED: PRESS SELECT");
    }
}

// Weapon 2 appears both owned and not owned with the same selection, so ownership alone must
// change the plate from "Lock" to "Owned".
INSTANTIATE_TEST_SUITE_P(WeaponSelection, DisplayTest,
                         ::testing::Values(Display{"FreePrimary", 1, 1, true, 1, "Selected"},
                                           Display{"PrimaryForSale", 1, 2, false, 1, "Lock"},
                                           Display{"OwnedPrimaryNotTaken", 1, 2, true, 1, "Owned"},
                                           Display{"MeleeTitlesItsOwn", 3, 1, true, 1, "Selected"},
                                           Display{"MeleeForSale", 3, 2, false, 1, "Lock"},
                                           Display{"OwnedMeleeNotSelected", 3, 2, true, 1, "Owned"}),
                         [](const ::testing::TestParamInfo<Display>& info) {
                             return std::string(info.param.name);
                         });

// The parameter is the category number, so each test below runs once per category.
class WeaponCategoryTest : public WeaponSelectionTest, public ::testing::WithParamInterface<int> {};

// The upper side of the price limit: a purse equal to the price must be enough.
// AFailedPurchaseChangesNoKey takes the other side, one coin less.
TEST_P(WeaponCategoryTest, BuyingWithExactlyThePriceLeavesNoCoins) {
    const int c = GetParam();
    const int price = List(c)[1].price;
    progress::Set(store, progress::TotalMoney, price);
    WeaponSelection& screen = OpenScreen();
    Press(Tab(c));
    Press("Canvas/Next");
    // Stops the test here if the page offers no purchase, since the checks after the press would
    // then mean nothing.
    ASSERT_EQ(Text("Canvas/Buy/Text"), "Buy");
    EXPECT_EQ(Text("Canvas/Lock/Price"), std::to_string(price));
    Press("Canvas/Buy");
    EXPECT_EQ(Key(progress::TotalMoney), 0);
    EXPECT_EQ(Key(Status(c, 2)), "Unlocked");
    // Buying also equips: the selection moves from 1 to 2 without a press on Select.
    EXPECT_EQ(Key(Selection(c)), 2);
    EXPECT_EQ(Text("Canvas/Buy/Text"), "Selected");
    EXPECT_FALSE(Shown("Canvas/Lock"));
    // The saved keys are checked straight after the press; the coin label is read once a frame has
    // run.
    Frames(1);
    EXPECT_EQ(Text("Canvas/Coins/Money"), "0");
    EXPECT_EQ(Index(screen, c), 2);
}

// Only the primary category sends a player short of coins to the store.
TEST_P(WeaponCategoryTest, AFailedPurchaseChangesNoKey) {
    const int c = GetParam();
    // One coin short, the largest sum that must still be refused.
    const int money = List(c)[1].price - 1;
    progress::Set(store, progress::TotalMoney, money);
    OpenScreen();
    Press(Tab(c));
    Press("Canvas/Next");
    Press("Canvas/Buy");
    EXPECT_EQ(Key(progress::TotalMoney), money);
    // A refused purchase must not even create the status key, so its absence is tested, not its
    // text.
    EXPECT_FALSE(progress::Has(store, Status(c, 2)));
    EXPECT_EQ(Key(Selection(c)), 1);
    EXPECT_EQ(Text("Canvas/Buy/Text"), "Buy");
    EXPECT_EQ(Shown("Canvas/StorePanel"), c == 1);
}

// The page index runs from 1 to the number of weapons, both included, and does not wrap round.
TEST_P(WeaponCategoryTest, PagingStopsAtBothEnds) {
    const int c = GetParam();
    const int count = static_cast<int>(List(c).size());
    WeaponSelection& screen = OpenScreen();
    Press(Tab(c));
    EXPECT_FALSE(Shown("Canvas/Prev"));
    // Called directly because the button is hidden at this end. The method must hold the limit
    // itself and leave the index at 1, not 0.
    screen.prev();
    EXPECT_EQ(Index(screen, c), 1);
    // Starts at 1, so count - 1 presses reach the last weapon: with four weapons, three presses.
    for (int i = 1; i < count; ++i)
        Press("Canvas/Next");
    EXPECT_EQ(Index(screen, c), count);
    EXPECT_FALSE(Shown("Canvas/Next"));
    EXPECT_TRUE(Shown("Canvas/Prev"));
    // The same guard at the far end: the index stays at count, which is also the last valid weapon
    // number.
    screen.next();
    EXPECT_EQ(Index(screen, c), count);
    // The model is checked for primaries and melee weapons only, whose objects carry the weapon
    // number: the third primary is "Turntable/Primary3".
    if (c != 2) {
        const std::string model =
            std::string(c == 1 ? "Turntable/Primary" : "Turntable/Melee") + std::to_string(count);
        EXPECT_TRUE(Shown(model));
    }
}

INSTANTIATE_TEST_SUITE_P(WeaponSelection, WeaponCategoryTest, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Cuts off "Canvas/" because a slash may not stand in a test name,
                             // leaving Primary, Secondary and Melee.
                             return std::string(Tab(info.param)).substr(std::string("Canvas/").size());
                         });

// `saved` goes into the store as it is, `shown` is the weapon number expected on the turntable,
// and `warned` tells whether the log must mention the saved value.
struct SavedPrimary {
    int saved;
    int shown;
    bool warned;
};

class SavedPrimaryTest : public WeaponSelectionTest, public ::testing::WithParamInterface<SavedPrimary> {};

// The saved number is brought into the range from 1 to the last weapon: 99 and INT_MAX give the
// last one, 0 and -4 give weapon 1, and 2 stays as it is.
TEST_P(SavedPrimaryTest, AStrangeSavedPrimaryShowsTheNearestWeapon) {
    const int last = static_cast<int>(Weapons().primary.size());
    const SavedPrimary& p = GetParam();
    progress::Set(store, progress::SelWeapon1, p.saved);
    WeaponSelection& screen = OpenScreen();
    // The last weapon's number is worked out here because it depends on the length of the
    // content's list, which the table of cases does not know.
    const int shown = p.shown == -1 ? last : p.shown;
    EXPECT_EQ(screen.pIndex, shown);
    EXPECT_TRUE(Shown("Turntable/Primary" + std::to_string(shown)));
    // Tests both directions: a strange value must be logged as it was saved, before the
    // correction, and a good value must not be logged that way.
    EXPECT_EQ(log.Contains("\"SelWeapon1\" = " + std::to_string(p.saved)), p.warned);
}

// -1 in `shown` stands for the last primary weapon.
INSTANTIATE_TEST_SUITE_P(WeaponSelection, SavedPrimaryTest,
                         ::testing::Values(SavedPrimary{2, 2, false}, SavedPrimary{99, -1, true},
                                           SavedPrimary{INT_MAX, -1, true}, SavedPrimary{0, 1, true},
                                           SavedPrimary{-4, 1, true}),
                         [](const ::testing::TestParamInfo<SavedPrimary>& info) {
                             // The number goes through CaseNumber since a minus sign, as in -4,
                             // may not stand in a test name.
                             return "Saved" + testsupport::CaseNumber(info.param.saved);
                         });

// `owned` decides whether primary 3 is unlocked beforehand; `stored` is the primary selection
// expected after Continue.
struct ContinueCase {
    bool owned;
    int stored;
};

class ContinueTest : public WeaponSelectionTest, public ::testing::WithParamInterface<ContinueCase> {};

// The primary on display goes with the player from any category, as long as he owns it.
TEST_P(ContinueTest, ContinueFromTheMeleeTabStoresTheOwnedPrimaryOnDisplay) {
    // Without ownership weapon 3 can still be paged to, but Continue must then leave the selection
    // at 1.
    if (GetParam().owned) progress::Set(store, progress::PWepStatus(3), "Unlocked");
    OpenScreen();
    Press("Canvas/Next");
    Press("Canvas/Next");
    // Changing the tab must not lose the primary page reached above, as Continue uses it from
    // here.
    Press("Canvas/Melee");
    Press("Canvas/Continue");
    EXPECT_EQ(Key(progress::SelWeapon1), GetParam().stored);
    // The next scene loads over asyncLoadFrames frames; one more lets it become the active one.
    Frames(world.asyncLoadFrames + 1);
    EXPECT_EQ(world.activeScene().name(), "LevelSelection");
}

INSTANTIATE_TEST_SUITE_P(WeaponSelection, ContinueTest,
                         ::testing::Values(ContinueCase{true, 3}, ContinueCase{false, 1}),
                         [](const ::testing::TestParamInfo<ContinueCase>& info) {
                             return info.param.owned ? "Owned" : "NotOwned";
                         });

// Weapon 2 is bought first, so that the lock-all has a paid and equipped weapon to take back.
TEST_F(WeaponSelectionTest, LockAllAfterUnlockAllKeepsOnlyTheFreeWeapons) {
    progress::Set(store, progress::TotalMoney, List(1)[1].price);
    WeaponSelection& screen = OpenScreen();
    Press("Canvas/Next");
    Press("Canvas/Buy");
    screen.UnLockAllGuns(true);
    for (int c = 1; c <= 3; ++c) {
        for (int n = 1; n <= static_cast<int>(List(c).size()); ++n) {
            // Unlock-all must write a key for each weapon, including those that had none.
            EXPECT_EQ(Key(Status(c, n)), "Unlocked") << "category " << c << " weapon " << n;
        }
    }
    screen.UnLockAllGuns(false);
    for (int c = 1; c <= 3; ++c) {
        for (int n = 1; n <= static_cast<int>(List(c).size()); ++n) {
            // Locking writes "Locked" over the key and does not remove it, unlike a weapon never
            // owned. Weapon 1 is spared in each category.
            EXPECT_EQ(Key(Status(c, n)), n == 1 ? "Unlocked" : "Locked")
                << "category " << c << " weapon " << n;
        }
    }
    EXPECT_EQ(Key(progress::SelWeapon1), 2);  // equipped, though no longer owned
    EXPECT_TRUE(Shown("Turntable/Melee1"));
    EXPECT_TRUE(Shown("Canvas/HandGunPanel"));
    EXPECT_EQ(screen.ActiveUpdate, 1);
}

// The purchase may arrive on any page: with no weapon screen the keys are
// written all the same, and an open screen shows the weapons owned at once.
TEST_F(WeaponSelectionTest, AnUnlockAllPurchaseReachesTheKeysWithOrWithoutTheScreen) {
    // The purchase call is static and has no screen to ask, so the caller hands it the number of
    // weapons in each category.
    const WeaponCounts counts = WeaponCountsOf(Weapons());
    // Makes sure the first half really runs without a screen.
    ASSERT_EQ(WeaponSelection::instance, nullptr);
    WeaponSelection::UnlockAllGunsFromPurchase(store, counts);
    // The last weapon of each category is checked, as it is the one a count short by one would
    // miss.
    EXPECT_EQ(Key(progress::PWepStatus(counts.primary)), "Unlocked");
    EXPECT_EQ(Key(progress::SWepStatus(counts.secondary)), "Unlocked");
    EXPECT_EQ(Key(progress::MWepStatus(counts.melee)), "Unlocked");

    WeaponSelection& screen = OpenScreen();
    // Takes back the first purchase, so that the second has something to change on the open page.
    screen.UnLockAllGuns(false);
    Press("Canvas/Melee");
    Press("Canvas/Next");
    ASSERT_TRUE(Shown("Canvas/Lock"));
    WeaponSelection::UnlockAllGunsFromPurchase(store, counts);
    // No press and no frame come between the purchase and this check: the call itself must refresh
    // the page.
    EXPECT_FALSE(Shown("Canvas/Lock"));
    // "Select", not "Selected": the purchase gives ownership but leaves the equipped melee weapon
    // as it was.
    EXPECT_EQ(Text("Canvas/Buy/Text"), "Select");
    EXPECT_EQ(Key(progress::PWepStatus(2)), "Unlocked");
}

struct Swipe {
    float axis;
    float speed;
};

// Needs no scene or store, because SwipeSpeed is static and depends only on its argument.
class SwipeTest : public ::testing::TestWithParam<Swipe> {};

TEST_P(SwipeTest, ASwipeSetsTheTurntableSpeedWithinFiveHundred) {
    // The rows fit a factor of -50 with a limit of 500 either way: 0.5 gives -25 and -3 gives 150,
    // while 20 would give -1000 and is cut to -500.
    EXPECT_FLOAT_EQ(WeaponSelection::SwipeSpeed(GetParam().axis), GetParam().speed);
}

INSTANTIATE_TEST_SUITE_P(WeaponSelection, SwipeTest,
                         ::testing::Values(Swipe{20, -500}, Swipe{-3, 150}, Swipe{-20, 500},
                                           Swipe{0.5f, -25}),
                         [](const ::testing::TestParamInfo<Swipe>& info) {
                             return "Axis" + testsupport::CaseNumber(info.param.axis);
                         });

// The speed a swipe gave stays once the finger lifts; the turntable turns by it every frame.
TEST_F(WeaponSelectionTest, TheTurntableKeepsTheSpeedOfTheLastSwipe) {
    WeaponSelection& screen = OpenScreen();
    // The turntable turns slowly before any swipe, so the 50 found later can only come from the
    // swipe.
    EXPECT_FLOAT_EQ(screen.rotateSpeed, 10);
    world.touchControls().SetAxis("GunSwipe", "Horizontal", -1);
    Frames(1);
    // The axis is released, and the next frame must not take that for a swipe of speed 0.
    world.touchControls().Reset("GunSwipe");
    Frames(1);
    EXPECT_FLOAT_EQ(screen.rotateSpeed, 50);
    const float before = screen.WeaponParent->localEulerAngles().y;
    Frames(1);
    // The speed is in degrees per second, so one frame turns the weapon by 50 times the frame's
    // length.
    EXPECT_NEAR(screen.WeaponParent->localEulerAngles().y - before, 50 * selectiontest::kStep, 1e-3f);
}

// Rising and shadow go together: the two tabs not chosen must lie at the base height with their
// shadow off.
TEST_F(WeaponSelectionTest, TheChosenTabRisesWithItsShadowOn) {
    WeaponSelection& screen = OpenScreen();
    Press("Canvas/Melee");
    // A few frames pass first so the tab has time to reach its height.
    Frames(5);
    for (int c = 1; c <= 3; ++c) {
        const engine::GameObject& tab = *screen.TypeButtons[static_cast<size_t>(c - 1)];
        // typPosY is the resting height; the chosen tab ends 5 above it.
        EXPECT_NEAR(tab.transform().position().y, screen.typPosY + (c == 3 ? 5 : 0), 1e-3f) << "tab " << c;
        EXPECT_EQ(tab.Find("Shadow")->activeSelf(), c == 3) << "tab " << c;
    }
}

// Closing the panel must also switch the category back, or the turntable would stay empty.
TEST_F(WeaponSelectionTest, TheHandGunPanelClosesBackToThePrimaries) {
    WeaponSelection& screen = OpenScreen();
    Press("Canvas/Secondary");
    ASSERT_TRUE(Shown("Canvas/HandGunPanel"));
    EXPECT_FALSE(Shown("Turntable/Primary1"));
    Press("Canvas/HandGunPanel/Board/Close");
    EXPECT_FALSE(Shown("Canvas/HandGunPanel"));
    EXPECT_EQ(screen.ActiveUpdate, 1);
    EXPECT_TRUE(Shown("Turntable/Primary1"));
}

TEST_F(WeaponSelectionTest, StatsPanelsComeFromTheContent) {
    OpenScreen();
    const WeaponSpec& rifle = Weapons().primary[0];
    EXPECT_EQ(Text("Canvas/PrimarySpec1/Damage"), "DAMAGE  " + std::to_string(std::lround(rifle.damage)));
    EXPECT_EQ(Text("Canvas/PrimarySpec1/Magazine"), "MAGAZINE  " + std::to_string(rifle.magazine));
    // The interval is in seconds per shot, so 60 divided by it gives shots per minute: 0.1 s would
    // read 600 RPM.
    EXPECT_EQ(Text("Canvas/PrimarySpec1/FireRate"),
              "FIRE RATE  " + std::to_string(std::lround(60 / rifle.fireInterval)) + " RPM");
    // A melee panel has no magazine line at all; Find returning null shows it was not built,
    // rather than hidden.
    EXPECT_EQ(world.Find("Canvas/MeleeSpec1/Magazine"), nullptr);
}

// A pointer left behind would make a later unlock-all purchase address a screen that no longer
// exists.
TEST_F(WeaponSelectionTest, MenuLeavesTheScreenAndClearsTheInstance) {
    OpenScreen();
    Press("Canvas/Menu");
    Frames(1);
    EXPECT_EQ(world.activeScene().name(), "Menu");
    EXPECT_EQ(WeaponSelection::instance, nullptr);
}

}  // namespace
