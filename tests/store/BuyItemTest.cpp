/*
 * Checks how a shop button follows the purchases made through it, through other buttons or before
 * it was shown. A test makes buttons in a running game, sets how the store's confirmation is
 * answered with Knob, presses, and lets a few frames pass so that the answer arrives. The results
 * are read from the button's pressable state, the saved progress and the log.
 */
#include "CaseName.h"
#include "StoreFixture.h"
#include "platform/engine/World.h"

namespace storetest {
namespace {

// Starts a run with the store's default answers before the test body, so derived tests can make
// buttons at once. BuyItemPrices uses the plain fixture because it picks its own start.
class BuyItemTest : public StoreTest {
protected:
    BuyItemTest() { StartRun(); }
};

using BuyItemPrices = StoreTest;  // a new installation: no run yet

TEST_F(BuyItemPrices, ShowsTheSavedPriceOnceTheStoreHasAnswered) {
    StartRun({{"init", "app_not_known"}});
    BuyItem& pack = MakeButton(0, Category::Consumable);
    BuyItem& offer = MakeButton(1, Category::NonConsumable, "Offer");
    // Set by hand to a state the button must leave alone, since showing it again without an answer
    // from the store may neither enable nor disable it.
    ButtonOf(offer).interactable = false;
    Reshow(offer);
    EXPECT_EQ(PriceOf(pack), "BUY");
    EXPECT_FALSE(ButtonOf(offer).interactable);  // left as it was

    StartRun();
    EXPECT_EQ(PriceOf(MakeButton(0, Category::Consumable)), "$0.99");
    EXPECT_TRUE(ButtonOf(MakeButton(1, Category::NonConsumable, "Offer")).interactable);
}

class BuyItemOwned : public BuyItemTest, public ::testing::WithParamInterface<int> {};

// The product is owned before its button exists, so the first check covers the first showing.
// Setting interactable back by hand then proves that a later showing locks it again.
TEST_P(BuyItemOwned, AnOwnedProductsButtonIsUnpressableEachTimeItShows) {
    Buy(GetParam(), true);
    BuyItem& item = MakeButton(GetParam(), Category::NonConsumable);
    EXPECT_FALSE(ButtonOf(item).Pressable());
    ButtonOf(item).interactable = true;
    Reshow(item);
    EXPECT_FALSE(ButtonOf(item).Pressable());
}
INSTANTIATE_TEST_SUITE_P(BuyItemCases, BuyItemOwned, ::testing::Values(0, 1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "NonConsumable" + std::to_string(info.param);
                         });

// A pair of product indices sold as one item at two prices. Twin{4, 1} buys product 4 and expects
// the button of product 1 to be locked.
struct Twin {
    int owned;      // the discounted twin that was bought
    int fullPrice;  // the button shown
};
class BuyItemTwin : public BuyItemTest, public ::testing::WithParamInterface<Twin> {};

TEST_P(BuyItemTwin, TheFullPriceButtonIsUnpressableWhenOnlyItsTwinIsOwned) {
    Buy(GetParam().owned, true);
    BuyItem& item = MakeButton(GetParam().fullPrice, Category::NonConsumable);
    EXPECT_EQ(item.DiscountIndex, GetParam().owned);
    EXPECT_FALSE(ButtonOf(item).Pressable());
}
INSTANTIATE_TEST_SUITE_P(BuyItemCases, BuyItemTwin, ::testing::Values(Twin{4, 1}, Twin{5, 2}),
                         [](const ::testing::TestParamInfo<Twin>& info) {
                             return "Twin" + std::to_string(info.param.owned) + "Of" +
                                    std::to_string(info.param.fullPrice);
                         });

TEST_F(BuyItemTest, ACancelledPurchaseLeavesItPressableAndASecondPressSucceeds) {
    BuyItem& item = MakeButton(0, Category::NonConsumable);
    // The same button is pressed twice, first with the purchase cancelled and then with it
    // confirmed, so a cancel must leave nothing behind that blocks the next try.
    Knob("confirm", "cancel");
    ASSERT_TRUE(ButtonOf(item).Press());
    Frames(3);
    EXPECT_TRUE(ButtonOf(item).Pressable());

    Knob("confirm", "buy");
    ASSERT_TRUE(ButtonOf(item).Press());
    Frames(3);
    EXPECT_FALSE(ButtonOf(item).Pressable());
    EXPECT_TRUE(progress::IsTrue(saved(), progress::NoAds));
}

// The first button's cancelled press does not stop it from reacting to the next success, even one
// for another product. The lock lasts only until it is shown again, when ownership of its own
// product decides.
TEST_F(BuyItemTest, TheSecondButtonsSuccessAlsoLocksTheFirst) {
    BuyItem& first = MakeButton(0, Category::NonConsumable, "First");
    BuyItem& second = MakeButton(2, Category::NonConsumable, "Second");
    Knob("confirm", "cancel");
    ButtonOf(first).Press();
    Frames(3);
    Knob("confirm", "buy");
    ButtonOf(second).Press();
    Frames(3);
    EXPECT_FALSE(ButtonOf(first).Pressable());
    EXPECT_FALSE(ButtonOf(second).Pressable());
    Reshow(first);  // its own product is not owned
    EXPECT_TRUE(ButtonOf(first).Pressable());
}

TEST_F(BuyItemTest, AButtonGoneBeforeTheAnswerIsNeverCalled) {
    BuyItem& item = MakeButton(0, Category::NonConsumable);
    ButtonOf(item).Press();  // the sheet waits for the player
    // The button goes while its purchase is still open, and a frame passes before the answer is
    // given. The purchase must still be saved although no button is left to hear of it.
    game->world().Destroy(item.gameObject());
    Frames(1);
    Knob("confirm", "buy");
    Frames(3);
    EXPECT_FALSE(sink.Contains("-------------- InAppSuccessCallBack"));
    EXPECT_TRUE(progress::IsTrue(saved(), progress::NoAds));
}

TEST_F(BuyItemTest, AConsumableButtonStaysPressableAndLearnsNothing) {
    BuyItem& item = MakeButton(1, Category::Consumable);
    ButtonOf(item).Press();
    Knob("confirm", "buy");
    Frames(3);
    EXPECT_EQ(Coins(), 15000);
    EXPECT_TRUE(ButtonOf(item).Pressable());
    // A consumable can be bought again, so its button never subscribes to the success callback and
    // has nothing to lock it.
    EXPECT_FALSE(InAppController::InAppSuccessCallBack.HasSubscribers());
}

}  // namespace
}  // namespace storetest
