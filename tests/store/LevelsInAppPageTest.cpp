/*
 * Opens the levels and upgrades offer pages and checks which form is showing, its texts and
 * prices, and what its buy button purchases. Pages are reached through their static instance and
 * their parts by scene path, so the fixture starts a run before any test body.
 */
#include "StoreFixture.h"
#include "ads/AdManager.h"
#include "platform/engine/World.h"
#include "store/LevelsInAppPage.h"
#include "store/UpgradesInAppPage.h"

namespace storetest {
namespace {

class LevelsInAppPageTest : public StoreTest {
protected:
    // The first launch's gift is put away, so that nothing is up when an offer opens.
    LevelsInAppPageTest() {
        StartRun();
        game->world().Find("WelcomeGiftPage")->SetActive(false);
    }
    // A form counts as shown only when its parents are active too. The path has to exist, because
    // the result of Find is used unchecked.
    bool Shown(const char* path) { return game->world().Find(path)->activeInHierarchy(); }
    std::string Text(const char* path) {
        return game->world().Find(path)->GetComponent<engine::Text>()->text;
    }
};

TEST_F(LevelsInAppPageTest, TheDiscountFormShowsBothPricesAndTheNextOpeningTheFullPrice) {
    ASSERT_FALSE(Shown("LevelsInAppPage"));
    LevelsInAppPage& page = *LevelsInAppPage::instance;
    page.IsShowDiscountPop = true;
    page.Open();
    EXPECT_TRUE(Shown("LevelsInAppPage/PopUp/DiscountPop"));
    EXPECT_FALSE(Shown("LevelsInAppPage/PopUp/UnlockAllPop"));
    EXPECT_EQ(Text("LevelsInAppPage/PopUp/DiscountPop/Desc"), "Unlock All Levels with 50% Discount");
    EXPECT_EQ(Text("LevelsInAppPage/PopUp/DiscountPop/OriginalPrice"), "$2.99");
    EXPECT_EQ(Text("LevelsInAppPage/PopUp/DiscountPop/DiscountPrice"), "$1.49");

    // The second opening turns to the full-price form although IsShowDiscountPop is still true, so
    // the flag alone does not decide which form appears.
    page.OpenDiscountPop();
    EXPECT_TRUE(Shown("LevelsInAppPage/PopUp/UnlockAllPop"));
    EXPECT_FALSE(Shown("LevelsInAppPage/PopUp/DiscountPop"));
    EXPECT_EQ(Text("LevelsInAppPage/PopUp/UnlockAllPop/Desc"), "Unlock All Levels And Get More Fun!");
    EXPECT_EQ(Text("LevelsInAppPage/PopUp/UnlockAllPop/Buy/Text"), "$2.99");
    EXPECT_TRUE(page.IsShowDiscountPop);
}

TEST_F(LevelsInAppPageTest, TheDiscountButtonBuysTheTwin) {
    LevelsInAppPage::instance->IsShowDiscountPop = true;
    LevelsInAppPage::instance->Open();
    Knob("confirm", "buy");
    ASSERT_TRUE(
        game->world().Find("LevelsInAppPage/PopUp/DiscountPop/Buy")->GetComponent<engine::Button>()->Press());
    Frames(3);
    EXPECT_EQ(AdManager::LevelsUnlocked(saved()), 1);
    // The unlock flag would look the same after a full-price purchase; only the ledger shows that
    // the discounted id was bought.
    EXPECT_TRUE(game->purchases().ledger().Owns(NonConsumable(controller().LevelsDiscountIndex)));
    // Once the product is owned, the button no longer accepts a press.
    EXPECT_FALSE(game->world()
                     .Find("LevelsInAppPage/PopUp/DiscountPop/Buy")
                     ->GetComponent<engine::Button>()
                     ->Pressable());
}

TEST_F(LevelsInAppPageTest, UpgradesPageKeepsItsOwnTextsAndShowsItsPrices) {
    // The upgrades page has its own instance and its own description, unlike the wording checked
    // for levels above.
    UpgradesInAppPage& page = *UpgradesInAppPage::instance;
    page.IsShowDiscountPop = true;
    page.Open();
    EXPECT_EQ(Text("UpgradesInAppPage/PopUp/DiscountPop/Desc"), "Every Weapon at 50% Off");
    EXPECT_EQ(Text("UpgradesInAppPage/PopUp/DiscountPop/OriginalPrice"), "$3.99");
    EXPECT_EQ(Text("UpgradesInAppPage/PopUp/DiscountPop/DiscountPrice"), "$1.99");
    page.Close();
    EXPECT_FALSE(Shown("UpgradesInAppPage"));
}

}  // namespace
}  // namespace storetest
