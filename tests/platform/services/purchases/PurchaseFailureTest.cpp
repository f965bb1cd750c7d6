/*
 * Drives a purchase service through a PurchaseRig and checks how sales and initialisations that
 * cannot go through are reported. A test brings about the obstacle with a knob, a store that
 * refuses writes, an earlier purchase or a badly timed call, then asks for a product and runs
 * ticks, because answers arrive from the tick. The journal is compared as a whole, so a missing,
 * repeated or reordered answer fails the test. It is therefore cleared after set-up wherever
 * earlier lines would get in the way. Where the books matter, the ledger is checked too.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "PurchaseRig.h"

namespace {

using purchasetest::Journal;
using purchasetest::kCoins;
using purchasetest::kNoAds;
using purchasetest::PurchaseRig;

// An aggregate: the table rows fill it in field order, so moving a field means rewriting the rows.
// A row that stops after `expected` gets playerCancels = false.
struct FailureCase {
    std::string name;
    std::function<void(PurchaseRig&)> before;  // runs after initialisation, before the purchase
    const char* product;
    std::string expected;        // the one answer the listener gets
    bool playerCancels = false;  // the player presses Cancel on the sheet
};

// An empty string from rig.Knob means the knob was accepted; otherwise it holds the complaint.
// ASSERT_EQ needs a function returning void and leaves only this one, so a refused knob is
// recorded as a failure while the calling case runs on.
void Knob(PurchaseRig& rig, std::string_view knob, std::string_view value) {
    ASSERT_EQ(rig.Knob(knob, value), "") << knob << " " << value;
}

// Each reason reaches the listener once, and no purchase is written down.
TEST(PurchaseFailures, EachReasonReachesTheListenerAndNothingIsBought) {
    // In the last row the no_ads purchase stays open on its sheet, since no knob answers it, so
    // the coins request is the only one to get an answer.
    const std::vector<FailureCase> cases = {
        {"knob cancelled", [](PurchaseRig& r) { Knob(r, "next_purchase", "cancelled"); }, kCoins,
         "failed coins_5000 UserCancelled"},
        {"knob declined", [](PurchaseRig& r) { Knob(r, "next_purchase", "declined"); }, kCoins,
         "failed coins_5000 PaymentDeclined"},
        {"knob unavailable", [](PurchaseRig& r) { Knob(r, "next_purchase", "product_unavailable"); }, kCoins,
         "failed coins_5000 ProductUnavailable"},
        {"knob purchasing", [](PurchaseRig& r) { Knob(r, "next_purchase", "purchasing_unavailable"); },
         kCoins, "failed coins_5000 PurchasingUnavailable"},
        {"knob pending", [](PurchaseRig& r) { Knob(r, "next_purchase", "existing_pending"); }, kCoins,
         "failed coins_5000 ExistingPurchasePending"},
        {"knob duplicate", [](PurchaseRig& r) { Knob(r, "next_purchase", "duplicate"); }, kNoAds,
         "failed no_ads DuplicateTransaction"},
        {"knob unknown", [](PurchaseRig& r) { Knob(r, "next_purchase", "unknown"); }, kNoAds,
         "failed no_ads Unknown"},
        {"player cancels", [](PurchaseRig&) {}, kCoins, "failed coins_5000 UserCancelled", true},
        {"knob answers cancel", [](PurchaseRig& r) { Knob(r, "confirm", "cancel"); }, kCoins,
         "failed coins_5000 UserCancelled"},
        {"not in the catalogue", [](PurchaseRig&) {}, "coins_999999",
         "failed coins_999999 ProductUnavailable"},
        {"taken off sale",
         [](PurchaseRig& r) {
             // The withdrawal is followed by a second initialisation, whose own journal line the
             // loop clears before the purchase.
             Knob(r, "withdraw", kCoins);
             r.Initialize();
         },
         kCoins, "failed coins_5000 ProductUnavailable"},
        {"another purchase runs", [](PurchaseRig& r) { r.shop->controller->InitiatePurchase(kNoAds); },
         kCoins, "failed coins_5000 ExistingPurchasePending"},
    };
    for (const FailureCase& c : cases) {
        // A fresh rig for each row keeps a knob or an open sheet from leaking into the next one.
        PurchaseRig rig;
        rig.Initialize();
        c.before(rig);
        rig.journal.clear();
        rig.shop->controller->InitiatePurchase(c.product);
        if (c.playerCancels) {
            // No tick has run yet, so this also demands that the sheet is up as soon as
            // InitiatePurchase returns.
            EXPECT_TRUE(rig.PressSheet("Cancel"));
        }
        rig.Ticks(3);
        EXPECT_EQ(rig.journal, Journal{c.expected}) << c.name;
        EXPECT_TRUE(rig.service->ledger().transactions().empty()) << c.name;
    }
}

// The real causes of the last two reasons: an owned product and an unconfirmed one.
TEST(PurchaseFailures, AnOwnedOrUnconfirmedProductCannotBeBoughtAgain) {
    PurchaseRig rig;
    ASSERT_EQ(rig.Knob("confirm", "buy"), "");
    rig.Initialize();
    rig.shop->controller->InitiatePurchase(kNoAds);
    rig.Ticks(3);
    // Switched only after no_ads has gone through, so no_ads is completed while the coins stay
    // unconfirmed.
    rig.shop->answer = purchases::PurchaseProcessingResult::Pending;
    rig.shop->controller->InitiatePurchase(kCoins);
    rig.Ticks(3);
    rig.journal.clear();

    rig.shop->controller->InitiatePurchase(kNoAds);
    rig.shop->controller->InitiatePurchase(kCoins);
    rig.Ticks(3);
    EXPECT_EQ(rig.journal,
              (Journal{"failed no_ads DuplicateTransaction", "failed coins_5000 ExistingPurchasePending"}));
    // The two entries are the first sales; the refused requests add none.
    EXPECT_EQ(rig.service->ledger().transactions().size(), 2u);
}

// The service's books on a disk that is full until told otherwise.
class FullDisk final : public prefs::Store {
public:
    bool full = true;

private:
    // Nothing is stored here in either case; only the reported success changes with `full`.
    bool Persist(std::string_view, const Value&) override { return !full; }
};

// A sale the service could not write down is no sale: it fails, nothing is
// delivered now or after a restart, and the player may buy it again.
TEST(PurchaseFailures, ASaleTheBooksCannotKeepFailsAndMayBeBoughtAgain) {
    // Declared before the rig, which holds its address, so that it is destroyed after it.
    FullDisk books;
    PurchaseRig rig(&books);
    ASSERT_EQ(rig.Knob("confirm", "buy"), "");
    rig.Initialize();
    rig.journal.clear();
    rig.shop->controller->InitiatePurchase(kCoins);
    rig.Ticks(3);
    EXPECT_EQ(rig.journal, (Journal{"failed coins_5000 Unknown"}));
    EXPECT_TRUE(rig.service->ledger().transactions().empty());

    books.full = false;
    rig.Open();
    ASSERT_EQ(rig.Knob("confirm", "buy"), "");
    rig.Initialize();
    rig.journal.clear();
    rig.shop->controller->InitiatePurchase(kCoins);
    rig.Ticks(3);
    // A leftover of the failed sale delivered in these ticks would show up as a second line.
    EXPECT_EQ(rig.journal, (Journal{"bought coins_5000"}));
}

TEST(PurchaseFailures, APurchaseBeforeInitialisationFindsPurchasingUnavailable) {
    PurchaseRig rig;
    rig.service->InitiatePurchase(kCoins);
    rig.Ticks(1);
    EXPECT_TRUE(rig.journal.empty());  // nobody listens yet
    rig.Initialize();
    rig.journal.clear();
    purchases::ConfigurationBuilder builder;
    builder.AddProduct(kCoins, purchases::ProductType::Consumable);
    rig.service->Initialize(*rig.shop, rig.alive, builder);  // initialising again: no purchases meanwhile
    rig.service->InitiatePurchase(kCoins);
    rig.Ticks(2);
    // The request is judged by the state at the time of the call: it still fails although
    // "initialized" is reported ahead of it.
    EXPECT_EQ(rig.journal, (Journal{"initialized", "failed coins_5000 PurchasingUnavailable"}));
}

TEST(PurchaseFailures, InitialisationFailsWithTheKnobsReason) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"purchasing_unavailable", "init failed PurchasingUnavailable"},
        {"no_products", "init failed NoProductsAvailable"},
        {"app_not_known", "init failed AppNotKnown"},
    };
    for (const auto& [value, expected] : cases) {
        PurchaseRig rig;
        // Set before Initialize, which runs far enough for the outcome to be in the journal when
        // it returns.
        ASSERT_EQ(rig.Knob("init", value), "");
        rig.Initialize();
        EXPECT_EQ(rig.journal, Journal{expected}) << value;
        EXPECT_FALSE(rig.service->initialized()) << value;
    }
    // The same reason without a knob: a builder holding no products is enough. This calls the
    // service directly, so the tick has to be run by hand.
    PurchaseRig empty;
    empty.service->Initialize(*empty.shop, empty.alive, purchases::ConfigurationBuilder{});
    empty.Ticks(1);
    EXPECT_EQ(empty.journal, Journal{"init failed NoProductsAvailable"});
}

// The complaints are compared word for word, so adding a value to a knob's list means changing the
// text here as well.
TEST(PurchaseFailures, ABadKnobIsRefusedAndChangesNothing) {
    const std::vector<std::array<std::string, 3>> cases = {
        {"platform", "android", "platform takes google or apple, not 'android'"},
        {"next_purchase", "maybe",
         "next_purchase takes ok, cancelled, declined, product_unavailable, purchasing_unavailable, "
         "existing_pending, duplicate or unknown, not 'maybe'"},
        {"init", "fail", "init takes ok, purchasing_unavailable, no_products or app_not_known, not 'fail'"},
        {"confirm", "yes", "confirm takes ask, buy or cancel, not 'yes'"},
        {"price", "no_ads", "price takes ID=PRICE, not 'no_ads'"},
        {"refund", "no_ads", "purchases has no knob 'refund'"},
    };
    PurchaseRig rig;
    for (const auto& [knob, value, problem] : cases)
        EXPECT_EQ(rig.Knob(knob, value), problem) << knob;
    rig.Initialize();
    rig.shop->controller->InitiatePurchase(kCoins);
    // An open sheet shows that the refused "yes" did not replace asking the player, and that the
    // refused "fail" did not stop initialisation.
    EXPECT_TRUE(rig.service->sheet().shown());  // still the player's to answer
}

}  // namespace
