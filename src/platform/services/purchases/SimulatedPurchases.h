#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/World.h"
#include "platform/prefs/Store.h"
#include "platform/services/purchases/Ledger.h"
#include "platform/services/purchases/PurchaseService.h"
#include "platform/services/purchases/PurchaseSheet.h"

namespace purchases {

enum class Platform { GooglePlay, AppleAppStore };

// The purchase service as the game sees it, over the service's own store
// (`store`, never the game's). It offers every product the game registers, at
// the price and under the name its console lists (kDefaultPrice and the id
// when it lists none). A purchase
// shows the confirmation sheet, then completes or fails; a completed one is
// written to the books before it is delivered and stays there, unconfirmed,
// until the listener returns Complete or the game calls ConfirmPendingPurchase.
// Unconfirmed purchases are delivered again at every initialisation, so a
// purchase is granted once even when the game dies between paying and granting.
//
// Everything answers from Tick, except the restore on Google Play, which
// answers inside the call as that store does.
//
// Knobs, under the service name "purchases":
//   platform google|apple   the store: Google Play's restore answers at once, the App Store's at the next
//   tick init ok|purchasing_unavailable|no_products|app_not_known
//                           how initialisations answer from now on
//   next_purchase ok|cancelled|declined|product_unavailable|purchasing_unavailable|existing_pending|
//                 duplicate|unknown
//                           the next purchase fails so, without a sheet; ok lets the sheet decide
//   confirm ask|buy|cancel  who answers the sheet: the player (default), or the knob, which also
//                           answers a sheet that is up now
//   restore ok|fail         whether restoring transactions succeeds
//   price ID=TEXT           the console's price of a product, e.g. price coins_5000=$0.99
//   withdraw ID / offer ID  takes a product off sale, or puts it back
// Console changes (price, withdraw, offer) reach the game at the next initialisation.
class SimulatedPurchases final : public PurchaseService,
                                 public StoreController,
                                 public ExtensionProvider,
                                 public AppleExtensions {
public:
    SimulatedPurchases(engine::World& world, prefs::Store& store);
    SimulatedPurchases(const SimulatedPurchases&) = delete;
    SimulatedPurchases& operator=(const SimulatedPurchases&) = delete;

    static constexpr std::string_view kDefaultPrice = "$0.99";

    // The service.
    void Initialize(StoreListener& listener, std::weak_ptr<void> listenerLifetime,
                    const ConfigurationBuilder& builder) override;
    // The store controller.
    const ProductCollection& products() const override { return products_; }
    void InitiatePurchase(const Product& product) override;
    void InitiatePurchase(std::string_view productId) override;
    void ConfirmPendingPurchase(const Product& product) override;
    // The extensions.
    AppleExtensions& appleExtensions() override { return *this; }
    void RestoreTransactions(std::function<void(bool success)> handler) override;

    // The console and the knobs.
    void SetPrice(std::string_view productId, std::string priceText);
    void SetTitle(std::string_view productId, std::string title);
    std::string SetKnob(std::string_view knob, std::string_view value);  // what was wrong, or empty

    // State, for the front ends and tests.
    bool initialized() const { return initialized_; }
    const PurchaseSheet& sheet() const { return sheet_; }
    const Ledger& ledger() const { return ledger_; }

    // Per frame: delivers what was queued before this call.
    void Tick();

private:
    enum class Answerer { Player, Buy, Cancel };

    void Post(std::function<void()> event);
    bool Listening() const { return listener_ && !listenerAlive_.expired(); }

    void AnswerInitialization();
    void Answer(std::string productId, ProductType type, bool buy);
    void Fail(Product product, PurchaseFailureReason reason);
    void Deliver(int transactionNumber);
    void Confirm(int transactionNumber);
    void RefreshReceipt(Product& product) const;

    Ledger ledger_;
    PurchaseSheet sheet_;
    std::vector<std::function<void()>> queue_;

    // The game's side.
    StoreListener* listener_ = nullptr;
    std::weak_ptr<void> listenerAlive_;
    std::vector<ProductDefinition> registered_;  // as the latest initialisation registered them
    ProductCollection products_;
    bool initialized_ = false;
    bool purchasing_ = false;  // a purchase runs: its sheet is up or its answer is queued
    std::set<int> delivered_;  // transactions handed to the listener in this run

    // The console and the knobs.
    std::map<std::string, std::string, std::less<>> prices_;
    std::map<std::string, std::string, std::less<>> titles_;
    std::set<std::string, std::less<>> withdrawn_;
    Platform platform_ = Platform::GooglePlay;
    std::optional<InitializationFailureReason> initFailure_;
    std::optional<PurchaseFailureReason> nextFailure_;  // the next purchase only
    Answerer answerer_ = Answerer::Player;
    bool restoreSucceeds_ = true;
};

}  // namespace purchases
