#include <gtest/gtest.h>

#include "PurchaseRig.h"

namespace {

using purchases::PurchaseProcessingResult;
using purchasetest::Journal;
using purchasetest::kCoins;
using purchasetest::kNoAds;
using purchasetest::PurchaseRig;

// The game dies right after paying, before the purchase reaches it: the next
// start delivers it.
TEST(PurchaseDelivery, APurchaseTheGameNeverHeardOfComesAtTheNextStart) {
    prefs::MemoryStore books;
    PurchaseRig rig(&books);
    rig.Initialize();
    rig.shop->controller->InitiatePurchase(kCoins);
    ASSERT_TRUE(rig.service->sheet().shown());
    ASSERT_TRUE(rig.PressSheet("Buy"));
    EXPECT_FALSE(rig.service->sheet().shown());

    rig.Open();  // before the tick that would have delivered it
    rig.journal.clear();
    rig.Initialize();
    rig.Ticks(3);
    EXPECT_EQ(rig.journal, (Journal{"initialized", "bought coins_5000"}));
}

// Left pending, a purchase comes once a run and again at every start until
// the game confirms it; after that never again.
TEST(PurchaseDelivery, APendingPurchaseComesAgainUntilItIsConfirmed) {
    prefs::MemoryStore books;
    PurchaseRig rig(&books);
    ASSERT_EQ(rig.Knob("confirm", "buy"), "");
    rig.Initialize();
    rig.shop->answer = PurchaseProcessingResult::Pending;
    rig.shop->controller->InitiatePurchase(kCoins);
    rig.Ticks(5);
    EXPECT_EQ(rig.journal, (Journal{"initialized", "bought coins_5000"}));
    EXPECT_TRUE(rig.Product(kCoins).hasReceipt);

    rig.Open();
    rig.journal.clear();
    rig.Initialize();
    rig.Ticks(5);
    EXPECT_EQ(rig.journal, (Journal{"initialized", "bought coins_5000"}));

    rig.shop->controller->ConfirmPendingPurchase(rig.Product(kCoins));
    EXPECT_FALSE(rig.Product(kCoins).hasReceipt);  // a consumable is gone once granted
    rig.Open();
    rig.journal.clear();
    rig.Initialize();
    rig.Ticks(5);
    EXPECT_EQ(rig.journal, Journal{"initialized"});
}

TEST(PurchaseDelivery, ACompletedPurchaseNeverComesAgain) {
    prefs::MemoryStore books;
    PurchaseRig rig(&books);
    ASSERT_EQ(rig.Knob("confirm", "buy"), "");
    rig.Initialize();
    rig.shop->controller->InitiatePurchase(kCoins);
    rig.Ticks(3);
    rig.Open();
    rig.journal.clear();
    rig.Initialize();
    rig.Ticks(3);
    EXPECT_EQ(rig.journal, Journal{"initialized"});
}

// Answers come from the tick, never from inside the call that asked.
TEST(PurchaseDelivery, NothingIsAnsweredInsideTheCall) {
    PurchaseRig rig;
    ASSERT_EQ(rig.Knob("confirm", "buy"), "");
    purchases::ConfigurationBuilder builder;
    builder.AddProduct(kCoins, purchases::ProductType::Consumable);
    rig.service->Initialize(*rig.shop, rig.alive, builder);
    EXPECT_TRUE(rig.journal.empty());
    rig.Ticks(1);
    rig.journal.clear();
    rig.shop->controller->InitiatePurchase(kCoins);
    EXPECT_TRUE(rig.journal.empty());
    rig.Ticks(1);  // the knob's answer
    EXPECT_TRUE(rig.journal.empty());
    rig.Ticks(1);
    EXPECT_EQ(rig.journal, Journal{"bought coins_5000"});
}

// A listener that is gone hears nothing; the purchase waits in the books.
TEST(PurchaseDelivery, AGoneListenerHearsNothingAndThePurchaseWaits) {
    prefs::MemoryStore books;
    PurchaseRig rig(&books);
    ASSERT_EQ(rig.Knob("confirm", "buy"), "");
    rig.Initialize();
    rig.shop->controller->InitiatePurchase(kNoAds);
    rig.alive.reset();
    rig.Ticks(3);
    EXPECT_EQ(rig.journal, Journal{"initialized"});
    ASSERT_EQ(rig.service->ledger().transactions().size(), 1u);
    EXPECT_FALSE(rig.service->ledger().transactions()[0].confirmed);
}

}  // namespace
