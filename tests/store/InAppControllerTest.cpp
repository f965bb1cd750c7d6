/*
 * Buys products through the purchase controller and checks what reaches the saved progress: coins,
 * unlock flags, prices, and the lines written to the log. A test sets up how the store will
 * answer, buys through Buy or BuyProductID, lets frames pass where it buys by hand, and then reads
 * the saved values. Saved progress outlives a run, so calling StartRun a second time stands for
 * restarting the game. The later tests use this to check restoring owned products, a purchase
 * interrupted by a crash, and a transaction delivered twice.
 */
#include <string>
#include <vector>

#include "CaseName.h"
#include "StoreFixture.h"
#include "ads/AdManager.h"
#include "platform/engine/World.h"

namespace storetest {
namespace {

class InAppControllerTest : public StoreTest {
protected:
    // The run must exist before a test body starts, because game and controller() are used there
    // without a check.
    InAppControllerTest() { StartRun(); }
    // Gives a subscription a live component to belong to; which component it is does not matter to
    // the tests.
    engine::Component& Subscriber() {
        return game->world().CreateObject("Subscriber").AddComponent<engine::Text>();
    }
};

// The callback runs before the coins are granted: it records 0, while the balance afterwards is
// 5000. The one-element vector also proves that it ran exactly once.
TEST_F(InAppControllerTest, SuccessSubscribersSeeTheOldBalance) {
    std::vector<int> seen;
    InAppController::InAppSuccessCallBack.Subscribe(Subscriber(), [&] { seen.push_back(Coins()); });
    Buy(0, false);
    EXPECT_EQ(seen, std::vector<int>{0});
    EXPECT_EQ(Coins(), 5000);
}

TEST_F(InAppControllerTest, NoSubscribersStillGrants) {
    // The callback list belongs to the class and not to a controller, so this first makes sure
    // that no earlier test has left a subscriber behind.
    ASSERT_FALSE(InAppController::InAppSuccessCallBack.HasSubscribers());
    Buy(1, true);
    EXPECT_EQ(progress::Get(saved(), progress::LevelsUnlocked), 20);
    EXPECT_TRUE(progress::IsTrue(saved(), progress::NoAds));
    EXPECT_EQ(AdManager::LevelsUnlocked(saved()), 1);
}

// One row of expected results: the values read after buying the product at index in an otherwise
// new installation.
struct Unlock {
    int index;         // in the catalogue's non-consumable list
    int levelsFlag;    // "LevelsUnlockedA" after buying it
    int upgradesFlag;  // "UpgradeUnlockedA"
    int missions;      // "LevelsUnlocked"
};
class InAppControllerUnlock : public InAppControllerTest, public ::testing::WithParamInterface<Unlock> {};

// A discounted twin grants what its full-price product grants, flag and effect alike.
TEST_P(InAppControllerUnlock, FullPriceAndDiscountSetTheSameFlag) {
    Buy(GetParam().index, true);
    EXPECT_EQ(AdManager::LevelsUnlocked(saved()), GetParam().levelsFlag);
    EXPECT_EQ(AdManager::UpgradeUnlocked(saved()), GetParam().upgradesFlag);
    EXPECT_EQ(progress::Get(saved(), progress::LevelsUnlocked), GetParam().missions);
}
// Positions 1 and 4 are a full-price product and its twin, both giving the levels flag and 20
// missions; 2 and 5 are the pair for upgrades. Position 0 is the contrast that sets neither flag.
INSTANTIATE_TEST_SUITE_P(InAppCases, InAppControllerUnlock,
                         ::testing::Values(Unlock{0, 0, 0, 0}, Unlock{1, 1, 0, 20}, Unlock{4, 1, 0, 20},
                                           Unlock{2, 0, 1, 0}, Unlock{5, 0, 1, 0}),
                         [](const ::testing::TestParamInfo<Unlock>& info) {
                             return "Position" + std::to_string(info.param.index);
                         });

// Both indices are made to name one product, and that one id then sets both flags. The two
// comparisons are therefore independent, and a change to an either-or chain would break this case.
TEST_F(InAppControllerTest, AnIdAtAnUpgradesAndALevelsIndexSetsBoth) {
    controller().UpgradesDiscountIndex = controller().UnlockAllLevelsIndex;
    controller().checkUnlockAllPurchase(NonConsumable(controller().UnlockAllLevelsIndex));
    EXPECT_EQ(AdManager::LevelsUnlocked(saved()), 1);
    EXPECT_EQ(AdManager::UpgradeUnlocked(saved()), 1);
}

TEST_F(InAppControllerTest, ASecondControllerReappliesOwnedProductsWithoutASecondToast) {
    Buy(0, true);
    StartRun();  // the first restore of this installation
    EXPECT_TRUE(sink.Contains("Restored id is=" + NonConsumable(0)));
    EXPECT_EQ(game->world().Find("ToastCanvas/Toast")->GetComponent<engine::Text>()->text,
              "Restored successfully");

    // The flag is taken back by hand, so that only reapplying the owned product can make it true
    // again. Clearing the log keeps the first restore's toast from being counted against the
    // second controller.
    progress::Set(saved(), progress::NoAds, progress::False);
    sink.Clear();
    engine::GameObject& second = game->world().CreateObject("SecondController");
    InAppController& other = second.AddComponent<InAppController>();  // not initialised yet: woken empty
    other.NonConsumableProducts = controller().NonConsumableProducts;
    other.service = &game->purchases();
    // Started by hand only now that the product list and the service are in place. The two frames
    // after it let the store answer before the flag is read.
    other.InitializePurchasing();
    Frames(2);
    EXPECT_TRUE(progress::IsTrue(saved(), progress::NoAds));
    EXPECT_FALSE(sink.Contains("callToShowToastMsg"));
}

TEST_F(InAppControllerTest, AFailingRestoreRestoresNothing) {
    Buy(0, true);
    // Without this reset the flag left by the purchase would hide whether the restore had done
    // anything.
    progress::Set(saved(), progress::NoAds, progress::False);
    StartRun({{"restore", "fail"}});
    EXPECT_FALSE(progress::IsTrue(saved(), progress::NoAds));
    // The marker stays absent, so a failed attempt does not pass for a completed restore.
    EXPECT_FALSE(progress::Has(saved(), progress::IsRestored));
    EXPECT_FALSE(sink.Contains("Restored id is="));
}

using InAppControllerPrices = StoreTest;  // a new installation: no run yet

TEST_F(InAppControllerPrices, PricesAreSavedOnlyOnceTheStoreHasAnswered) {
    StartRun({{"init", "purchasing_unavailable"}});
    EXPECT_FALSE(controller().IsInitialized());
    EXPECT_FALSE(progress::Has(saved(), progress::ConsumableProductPrice(0)));
    EXPECT_FALSE(progress::Has(saved(), progress::NonConsumableProductPrice(0)));
    EXPECT_TRUE(sink.Contains("OnInitializeFailed InitializationFailureReason:PurchasingUnavailable"));
    // With no store to buy from, the call ends in a log line. The null last argument is never
    // needed on this path.
    controller().BuyProductID(0, false, nullptr);
    EXPECT_TRUE(sink.Contains("BuyProductID FAIL. Not initialized."));

    // The knob takes "id=price" and changes one product only. The text is saved exactly as the
    // store gives it, with its comma and euro sign, and is not parsed as a number.
    StartRun({{"price", "commando.coins.5000=1,09 €"}});
    EXPECT_EQ(progress::Get(saved(), progress::ConsumableProductPrice(0)), "1,09 €");
    EXPECT_EQ(progress::Get(saved(), progress::NonConsumableProductPrice(1)), "$2.99");  // the catalogue's
}

// One way for a purchase to fail: the knob to set, its value, and the reason expected in the log.
struct Failure {
    const char* knob;  // "next_purchase" or "confirm"
    const char* value;
    const char* reason;  // as logged
};
class InAppControllerFailure : public InAppControllerTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(InAppControllerFailure, EveryFailureReasonGrantsNothing) {
    int fails = 0;
    InAppController::InAppSFailCallBack.Subscribe(Subscriber(), [&] { ++fails; });
    Knob(GetParam().knob, GetParam().value);
    // A failure set through next_purchase is reached only if the player agrees to buy, so those
    // rows answer "buy"; the confirm row passes its own refusal on.
    Buy(1, true, std::string_view(GetParam().knob) == "confirm" ? GetParam().value : "buy");
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(AdManager::LevelsUnlocked(saved()), 0);
    EXPECT_EQ(progress::Get(saved(), progress::LevelsUnlocked), 0);
    EXPECT_TRUE(sink.Contains("PurchaseFailureReason: " + std::string(GetParam().reason)));
}
// Two rows end in UserCancelled by different routes, the player's answer and the store's result.
// Case names are therefore built from knob and value, since names built from the reason would
// clash.
INSTANTIATE_TEST_SUITE_P(
    InAppCases, InAppControllerFailure,
    ::testing::Values(Failure{"confirm", "cancel", "UserCancelled"},
                      Failure{"next_purchase", "cancelled", "UserCancelled"},
                      Failure{"next_purchase", "declined", "PaymentDeclined"},
                      Failure{"next_purchase", "product_unavailable", "ProductUnavailable"},
                      Failure{"next_purchase", "purchasing_unavailable", "PurchasingUnavailable"},
                      Failure{"next_purchase", "existing_pending", "ExistingPurchasePending"},
                      Failure{"next_purchase", "duplicate", "DuplicateTransaction"},
                      Failure{"next_purchase", "unknown", "Unknown"}),
    [](const ::testing::TestParamInfo<Failure>& info) {
        return testsupport::CaseName(std::string(info.param.knob) + " " + info.param.value);
    });

// The store has been paid, and the game dies before the purchase reaches it:
// the next start delivers it, and only once.
TEST_F(InAppControllerTest, APurchaseIsDeliveredOnceAcrossACrash) {
    Knob("confirm", "buy");
    controller().BuyProductID(0, false, nullptr);
    Frames(1);  // the store records the payment; its delivery waits for the next tick
    ASSERT_EQ(Coins(), 0);
    // This is the state a crash leaves: the payment is recorded as unconfirmed and the coins are
    // still 0.
    ASSERT_NE(game->purchases().ledger().Unconfirmed("commando.coins.5000"), nullptr);

    StartRun();
    EXPECT_EQ(Coins(), 5000);
    EXPECT_EQ(game->purchases().ledger().Unconfirmed("commando.coins.5000"), nullptr);
    // One more restart shows that the confirmed purchase is not delivered again.
    StartRun();
    EXPECT_EQ(Coins(), 5000);
}

// The game stopped after granting a purchase but before the store heard it
// was granted: the store delivers the same transaction again, and the game
// confirms it without granting it a second time. Another transaction pays.
TEST_F(InAppControllerTest, ATransactionDeliveredAgainIsGrantedOnce) {
    purchases::Product pack;
    pack.definition = {"commando.coins.5000", "commando.coins.5000", purchases::ProductType::Consumable};
    pack.hasReceipt = true;
    pack.transactionID = "T-1";
    const purchases::PurchaseEventArgs delivery{pack};
    EXPECT_EQ(controller().ProcessPurchase(delivery), purchases::PurchaseProcessingResult::Complete);
    EXPECT_EQ(Coins(), 5000);
    // The restart discards whatever the controller held in memory, so the transaction id has to be
    // found in the saved progress for the second delivery to be recognised.
    StartRun();
    EXPECT_EQ(controller().ProcessPurchase(delivery), purchases::PurchaseProcessingResult::Complete);
    EXPECT_EQ(Coins(), 5000);

    // The delivery was built from pack before this change, so the step counts on it referring to
    // pack. With "T-1" still inside, the balance would stay at 5000 instead of reaching 10000.
    pack.transactionID = "T-2";
    controller().ProcessPurchase(delivery);
    EXPECT_EQ(Coins(), 10000);
}

}  // namespace
}  // namespace storetest
