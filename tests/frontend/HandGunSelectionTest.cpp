/*
 * Presses the buttons of the weapon screen's hand gun panel and checks the captions, the coins and
 * the stored choice. Each test writes its progress to the store before OpenPanel, so the panel
 * opens on that state. Guns count from 1 in the store and in object names but from 0 in kButtons,
 * the weapon list and SelectHandGun, hence the steps of one between them.
 */
#include <array>
#include <string>

#include "CaseName.h"
#include "SelectionFixture.h"
#include "frontend/HandGunSelection.h"
#include "frontend/WeaponSelection.h"
#include "progress/Keys.h"

namespace {

using selectiontest::Weapons;

constexpr const char* kButtons[] = {"Canvas/HandGunPanel/Board/HandGun1/Buy",
                                    "Canvas/HandGunPanel/Board/HandGun2/Buy",
                                    "Canvas/HandGunPanel/Board/HandGun3/Buy"};

// Takes the gun's number, counted from 1: gun 3 reads entry 2. A 0 would wrap round to a huge
// index in the cast.
std::string Price(int gun) {
    return std::to_string(Weapons().secondary[static_cast<size_t>(gun - 1)].price);
}

class HandGunSelectionTest : public selectiontest::SelectionFixture {
protected:
    // The weapon screen with the hand gun panel open and its first frame run.
    HandGunSelection& OpenPanel() {
        Open("WeaponSelection");
        Press("Canvas/Secondary");
        Frames(1);
        return *Object("Canvas/HandGunPanel").GetComponent<HandGunSelection>();
    }
    std::array<std::string, 3> Captions() {
        return {Text(std::string(kButtons[0]) + "/Text"), Text(std::string(kButtons[1]) + "/Text"),
                Text(std::string(kButtons[2]) + "/Text")};
    }
};

TEST_F(HandGunSelectionTest, OpeningCaptionsShowWhatIsOwned) {
    progress::Set(store, progress::SWepStatus(2), "Unlocked");
    OpenPanel();
    // SelWeapon2 is not set in this test, yet gun 1 reads as equipped. Gun 2, unlocked above,
    // offers itself, and gun 3 still shows its price.
    EXPECT_EQ(Captions(), (std::array<std::string, 3>{"EQUIPED", "EQUIP", Price(3)}));
}

struct Purchase {
    int gun;                              // the button pressed
    int moneyLeft;                        // coins beyond the price; negative is short
    std::array<const char*, 3> captions;  // "price" stands for the gun's price
    int equippedBefore;                   // "SelWeapon2" before the press
    int equippedAfter;
};

// The fixture is already a gtest Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class HandGunPurchaseTest : public HandGunSelectionTest, public ::testing::WithParamInterface<Purchase> {};

TEST_P(HandGunPurchaseTest, ButtonsEquipOrBuyAndRecaption) {
    const Purchase& p = GetParam();
    const int price = Weapons().secondary[static_cast<size_t>(p.gun - 1)].price;
    // Coins are set relative to the price, so the rows hold whatever the guns cost: 0 is exactly
    // enough and -1 is one coin short.
    progress::Set(store, progress::TotalMoney, price + p.moneyLeft);
    progress::Set(store, progress::SelWeapon2, p.equippedBefore);
    OpenPanel();
    Press(kButtons[p.gun - 1]);
    std::array<std::string, 3> expected;
    for (int g = 1; g <= 3; ++g) {
        // Held as a std::string so that == compares the text; on the table's const char* it would
        // compare addresses.
        const std::string caption = p.captions[static_cast<size_t>(g - 1)];
        expected[static_cast<size_t>(g - 1)] = caption == "price" ? Price(g) : caption;
    }
    EXPECT_EQ(Captions(), expected);
    // A price is in coins, and shows the coin beside it; "EQUIP" and "EQUIPED" show none. The
    // equipped gun's button wears its own face.
    for (int g = 1; g <= 3; ++g) {
        const std::string caption = p.captions[static_cast<size_t>(g - 1)];
        EXPECT_EQ(Shown(std::string(kButtons[g - 1]) + "/Coin"), caption == "price") << "hand gun " << g;
        EXPECT_EQ(Object(kButtons[g - 1]).GetComponent<engine::Image>()->sprite,
                  caption == "EQUIPED" ? "btn-collect" : "button")
            << "hand gun " << g;
    }
    EXPECT_EQ(progress::Get(store, progress::SelWeapon2), p.equippedAfter);
    // Gun 1 counts as owned from the start, so pressing it equips it and takes no coins, even
    // though its row provides the price.
    const bool bought = p.gun > 1 && p.moneyLeft >= 0;
    EXPECT_EQ(progress::Get(store, progress::TotalMoney), bought ? p.moneyLeft : price + p.moneyLeft);
    EXPECT_EQ(progress::IsUnlocked(store, progress::SWepStatus(p.gun)), p.gun == 1 || bought);
    // The weapon screen's coin label follows at once, not a frame later.
    EXPECT_EQ(Text("Canvas/Coins/Money"), std::to_string(progress::Get(store, progress::TotalMoney)));
}

// In the third row gun 3 is pressed with 7 coins beyond its price: 7 remain, SelWeapon2 goes from
// 1 to 3 and gun 1 turns to "EQUIP". In the last row one coin is missing, so the coins and the
// stored 2 stay as they were.
INSTANTIATE_TEST_SUITE_P(HandGunSelection, HandGunPurchaseTest,
                         ::testing::Values(Purchase{1, 0, {"EQUIPED", "price", "price"}, 3, 1},
                                           Purchase{2, 0, {"EQUIP", "EQUIPED", "price"}, 1, 2},
                                           Purchase{3, 7, {"EQUIP", "price", "EQUIPED"}, 1, 3},
                                           Purchase{3, -1, {"EQUIPED", "price", "price"}, 2, 2}),
                         [](const ::testing::TestParamInfo<Purchase>& info) {
                             // gtest needs these names to be unique within the suite. The two gun
                             // 3 rows become Gun3PaidEquipped1 and Gun3ShortEquipped2; a new row
                             // must differ in one of the three parts.
                             return "Gun" + std::to_string(info.param.gun) +
                                    (info.param.moneyLeft < 0 ? "Short" : "Paid") + "Equipped" +
                                    std::to_string(info.param.equippedBefore);
                         });

TEST_F(HandGunSelectionTest, AnOwnedHandGunIsEquippedWithoutPaying) {
    progress::Set(store, progress::SWepStatus(3), "Unlocked");
    progress::Set(store, progress::TotalMoney, 5);
    OpenPanel();
    // Gun 3 is equipped first, so the press on gun 1 is a real change back, and gun 3 ends as
    // owned but not equipped. The 5 coins must outlast both presses.
    Press(kButtons[2]);
    Press(kButtons[0]);
    EXPECT_EQ(Captions(), (std::array<std::string, 3>{"EQUIPED", Price(2), "EQUIP"}));
    EXPECT_EQ(progress::Get(store, progress::SelWeapon2), 1);
    EXPECT_EQ(progress::Get(store, progress::TotalMoney), 5);
}

struct Pick {
    int indx;
    int stored;   // "SelWeapon2" afterwards; 2 before
    int gunIndx;  // 0 before
};

class SelectHandGunTest : public HandGunSelectionTest, public ::testing::WithParamInterface<Pick> {};

TEST_P(SelectHandGunTest, StoresOnlyTheThreeIndices) {
    // Starts from 2, which neither accepted index stores, so a refused index shows as an unchanged
    // 2.
    progress::Set(store, progress::SelWeapon2, 2);
    HandGunSelection& hand = OpenPanel();
    hand.SelectHandGun(GetParam().indx);
    EXPECT_EQ(progress::Get(store, progress::SelWeapon2), GetParam().stored);
    EXPECT_EQ(hand.gunIndx, GetParam().gunIndx);
}

// Indices 0 and 2 are the ends of the accepted range and store 1 and 3; 3 and -1 lie just outside
// and change neither value.
INSTANTIATE_TEST_SUITE_P(HandGunSelection, SelectHandGunTest,
                         ::testing::Values(Pick{0, 1, 0}, Pick{2, 3, 2}, Pick{3, 2, 0}, Pick{-1, 2, 0}),
                         [](const ::testing::TestParamInfo<Pick>& info) {
                             // A gtest name cannot contain the minus sign that std::to_string
                             // would give for -1.
                             return "Index" + testsupport::CaseNumber(info.param.indx);
                         });

}  // namespace
