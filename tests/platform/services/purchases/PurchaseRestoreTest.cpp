/*
 * Drives the simulated purchase service through PurchaseRig and reads the results from the rig's
 * journal and the product list. Knobs are set first, then Initialize registers both products and
 * ticks once, which hands the shop its controller and extensions; calls made through those are
 * answered inside the call or by later ticks. Ownership lives in the store given to the rig, so a
 * second rig on the same store stands for the game starting again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "PurchaseRig.h"
#include "TempFolder.h"
#include "platform/prefs/SqliteStore.h"

namespace {

namespace fs = std::filesystem;
using purchasetest::Journal;
using purchasetest::kCoins;
using purchasetest::kNoAds;
using purchasetest::PurchaseRig;

TEST(PurchaseRestore, GooglePlayAnswersInsideTheCallTheAppStoreAtTheNextTick) {
    struct Case {
        std::string platform, restore;
        bool answeredInside;
        Journal answers;
    };
    const std::vector<Case> cases = {
        {"google", "ok", true, {"restored true"}},
        {"google", "fail", true, {"restored false"}},
        {"apple", "ok", false, {"restored true"}},
        {"apple", "fail", false, {"restored false"}},
    };
    for (const Case& c : cases) {
        PurchaseRig rig;
        ASSERT_EQ(rig.Knob("platform", c.platform), "");
        ASSERT_EQ(rig.Knob("restore", c.restore), "");
        rig.Initialize();
        // Drops the "initialized" entry, so that an empty journal below means the restore has not
        // answered yet.
        rig.journal.clear();
        rig.shop->extensions->appleExtensions().RestoreTransactions(
            [&rig](bool success) { rig.journal.push_back(success ? "restored true" : "restored false"); });
        // Looked at before any tick: Google's answer must already be written here, while Apple's
        // must still be missing until the tick below.
        EXPECT_EQ(rig.journal.empty(), !c.answeredInside) << c.platform << " " << c.restore;
        rig.Ticks(1);
        EXPECT_EQ(rig.journal, c.answers) << c.platform << " " << c.restore;
    }
}

// The books are a file of the service's own: what was bought is owned after
// the game starts again, and the price is the console's.
TEST(PurchaseOwnership, ANonConsumableStaysOwnedAfterARestart) {
    // Declared before the stores so that it is destroyed after them; both open their database
    // inside it.
    const testsupport::TempFolder folder("purchases");
    // The rig silences the log too, but only in its constructor, which runs after the store is
    // opened.
    engine::Log::SetStderrEnabled(false);
    {
        // The rig keeps a reference to this store, so the store is declared first and outlives it.
        std::unique_ptr<prefs::Store> books = prefs::SqliteStore::Open(folder.path(), "purchases.sqlite3");
        PurchaseRig rig(books.get());
        ASSERT_EQ(rig.Knob("confirm", "buy"), "");
        rig.Initialize();
        EXPECT_FALSE(rig.Product(kNoAds).hasReceipt);
        rig.shop->controller->InitiatePurchase(kNoAds);
        rig.shop->controller->InitiatePurchase(kCoins);  // refused: one purchase at a time
        rig.Ticks(3);
        rig.shop->controller->InitiatePurchase(kCoins);
        rig.Ticks(3);
        // The refusal comes second because it is written during the second call, before the ticks
        // that complete the no_ads purchase.
        EXPECT_EQ(rig.journal, (Journal{"initialized", "failed coins_5000 ExistingPurchasePending",
                                        "bought no_ads", "bought coins_5000"}));
    }
    engine::Log::SetStderrEnabled(false);  // the first rig let it go
    std::unique_ptr<prefs::Store> books = prefs::SqliteStore::Open(folder.path(), "purchases.sqlite3");
    PurchaseRig rig(books.get());
    ASSERT_EQ(rig.Knob("price", "no_ads=$2.99"), "");
    rig.Initialize();
    rig.Ticks(2);
    // Two further ticks bring no second "bought no_ads": a purchase already confirmed is not
    // handed to the game again.
    EXPECT_EQ(rig.journal, Journal{"initialized"});
    EXPECT_TRUE(rig.Product(kNoAds).hasReceipt);
    EXPECT_FALSE(rig.Product(kNoAds).receipt.empty());
    EXPECT_FALSE(rig.Product(kCoins).hasReceipt);  // granted and gone
    EXPECT_EQ(rig.Product(kNoAds).metadata.localizedPriceString, "$2.99");
    EXPECT_EQ(rig.Product(kCoins).metadata.localizedPriceString,
              purchases::SimulatedPurchases::kDefaultPrice);
    EXPECT_TRUE(fs::exists(folder / "purchases.sqlite3"));
}

// The sheet names a product as the console lists it; one listed without a name shows its id.
TEST(PurchaseListing, TheConsolesNamesReachTheProducts) {
    PurchaseRig rig;
    // Only no_ads is given a title, which leaves coins_5000 to show the fallback to its id.
    rig.service->SetTitle(kNoAds, "No Ads");
    rig.Initialize();
    rig.Ticks(2);
    EXPECT_EQ(rig.Product(kNoAds).metadata.localizedTitle, "No Ads");
    EXPECT_EQ(rig.Product(kCoins).metadata.localizedTitle, kCoins);
}

TEST(PurchaseOwnership, ABrokenEntryOfTheBooksIsLeftOut) {
    prefs::MemoryStore books;
    // Entries are numbered from 1 up to this count, so 3 announces one good entry, one unreadable
    // and one absent; a single transaction is left.
    books.SetInt("transactions", 3);
    books.SetString("transaction.1", "confirmed non-consumable no_ads");
    books.SetString("transaction.2", "spilled coffee");
    // transaction.3 is missing: the game stopped between numbering and writing it.
    engine::CapturingSink log;
    PurchaseRig rig(&books);
    rig.Initialize();
    EXPECT_TRUE(rig.Product(kNoAds).hasReceipt);
    EXPECT_EQ(rig.service->ledger().transactions().size(), 1u);
    EXPECT_TRUE(log.Contains("transaction.2 is unreadable"));
}

}  // namespace
