#include "platform/services/purchases/SimulatedPurchases.h"

#include <cstdio>

#include "platform/engine/Log.h"

namespace purchases {

namespace {

struct Named {
    std::string_view name;
    std::optional<PurchaseFailureReason> reason;  // none: the sheet decides
};
// The values of the next_purchase knob. SetKnob spells the names out again in its refusal text, so
// a new row needs both places.
constexpr Named kPurchaseOutcomes[] = {
    {"ok", std::nullopt},
    {"cancelled", PurchaseFailureReason::UserCancelled},
    {"declined", PurchaseFailureReason::PaymentDeclined},
    {"product_unavailable", PurchaseFailureReason::ProductUnavailable},
    {"purchasing_unavailable", PurchaseFailureReason::PurchasingUnavailable},
    {"existing_pending", PurchaseFailureReason::ExistingPurchasePending},
    {"duplicate", PurchaseFailureReason::DuplicateTransaction},
    {"unknown", PurchaseFailureReason::Unknown},
};

struct NamedInit {
    std::string_view name;
    std::optional<InitializationFailureReason> reason;
};
// The values of the init knob, repeated in SetKnob's refusal text as well.
constexpr NamedInit kInitOutcomes[] = {
    {"ok", std::nullopt},
    {"purchasing_unavailable", InitializationFailureReason::PurchasingUnavailable},
    {"no_products", InitializationFailureReason::NoProductsAvailable},
    {"app_not_known", InitializationFailureReason::AppNotKnown},
};

// For knob "restore" and value "maybe" this gives: restore takes ok or fail, not 'maybe'.
std::string Refused(std::string_view knob, std::string_view takes, std::string_view value) {
    return std::string(knob) + " takes " + std::string(takes) + ", not '" + std::string(value) + "'";
}

// Number 12345 becomes "GPA.0001-2345" on Google Play (12345 / 10000 = 1, remainder 2345) and
// "1000012345" on the App Store. The ledger keeps the plain number; the text is made afresh
// whenever it is needed.
std::string TransactionId(Platform platform, int number) {
    char text[32];
    if (platform == Platform::GooglePlay) {
        std::snprintf(text, sizeof text, "GPA.%04d-%04d", number / 10000, number % 10000);
    } else {
        std::snprintf(text, sizeof text, "%d", 1000000000 + number);
    }
    return text;
}

}  // namespace

SimulatedPurchases::SimulatedPurchases(engine::World& world, prefs::Store& store)
    : ledger_(store), sheet_(world) {}

// ---------------------------------------------------------------- initialisation

void SimulatedPurchases::Initialize(StoreListener& listener, std::weak_ptr<void> listenerLifetime,
                                    const ConfigurationBuilder& builder) {
    listener_ = &listener;
    listenerAlive_ = std::move(listenerLifetime);
    // A copy, because the answer comes in a later Tick, when the caller's builder may be gone.
    registered_ = builder.products();
    // Until the answer arrives, InitiatePurchase fails with PurchasingUnavailable and queued
    // deliveries are dropped, even if an earlier catalogue is still in products_.
    initialized_ = false;
    Post([this] { AnswerInitialization(); });
}

void SimulatedPurchases::AnswerInitialization() {
    std::optional<InitializationFailureReason> failure = initFailure_;
    std::vector<Product> offered;
    for (const ProductDefinition& definition : registered_) {
        bool twice = false;
        for (const Product& product : offered)
            twice = twice || product.definition.id == definition.id;
        if (twice) {
            engine::Log::Warning("purchases: product " + definition.id +
                                 " is registered twice; the first counts");
            continue;
        }
        Product product;
        product.definition = definition;
        auto price = prices_.find(definition.id);
        product.metadata.localizedPriceString =
            price == prices_.end() ? std::string(kDefaultPrice) : price->second;
        // A product the console gives no name is shown by its id, as a store's own console does.
        auto title = titles_.find(definition.id);
        product.metadata.localizedTitle = title == titles_.end() ? definition.id : title->second;
        product.availableToPurchase = !withdrawn_.contains(definition.id);
        RefreshReceipt(product);
        offered.push_back(std::move(product));
    }
    if (!failure && offered.empty()) failure = InitializationFailureReason::NoProductsAvailable;
    if (failure) {
        engine::Log::Info("purchases: initialisation failed: " + std::string(Name(*failure)));
        if (Listening()) listener_->OnInitializeFailed(*failure);
        return;
    }
    products_.products_ = std::move(offered);
    initialized_ = true;
    engine::Log::Info("purchases: initialised with " + std::to_string(products_.all().size()) + " products");
    // Whatever was paid for and never granted is delivered again, after the answer.
    for (const Transaction& t : ledger_.transactions()) {
        if (!t.confirmed) Post([this, number = t.number] { Deliver(number); });
    }
    if (Listening()) listener_->OnInitialized(*this, *this);
}

// ---------------------------------------------------------------- purchases

void SimulatedPurchases::InitiatePurchase(const Product& product) {
    InitiatePurchase(product.definition.id);
}

void SimulatedPurchases::InitiatePurchase(std::string_view productId) {
    const Product* product = products_.WithID(productId);
    // For an id outside the catalogue the listener still needs a Product to be told about, so a
    // bare one carrying the asked id is made.
    Product unknown;
    unknown.definition = {std::string(productId), std::string(productId), ProductType::Consumable};
    const Product& asked = product ? *product : unknown;

    std::optional<PurchaseFailureReason> failure;
    // The first matching check wins, and the knob's failure comes last. With next_purchase set to
    // declined, buying a withdrawn product reports ProductUnavailable and leaves the declined
    // outcome for the next purchase that passes the other checks.
    if (!initialized_) {
        failure = PurchaseFailureReason::PurchasingUnavailable;
    } else if (!product || !product->availableToPurchase) {
        failure = PurchaseFailureReason::ProductUnavailable;
    } else if (purchasing_ || ledger_.Unconfirmed(productId)) {
        failure = PurchaseFailureReason::ExistingPurchasePending;
    } else if (product->definition.type == ProductType::NonConsumable && ledger_.Owns(productId)) {
        failure = PurchaseFailureReason::DuplicateTransaction;
    } else if (nextFailure_) {
        failure = nextFailure_;
        nextFailure_.reset();
    }
    if (failure) {
        Fail(asked, *failure);
        return;
    }

    // Held until Answer clears it, so a second purchase meanwhile fails with
    // ExistingPurchasePending. Each branch below must therefore lead to Answer.
    purchasing_ = true;
    // Id and type are copied because the catalogue may be replaced while the sheet is up, and
    // productId may view text that is gone by then.
    std::string id(productId);
    ProductType type = product->definition.type;
    switch (answerer_) {
        case Answerer::Player:
            sheet_.Show(*product, [this, id, type](bool buy) { Answer(id, type, buy); });
            break;
        case Answerer::Buy:
        case Answerer::Cancel:
            // The choice is fixed when the event is queued; turning the confirm knob afterwards
            // does not change this purchase.
            Post([this, id, type, buy = answerer_ == Answerer::Buy] { Answer(id, type, buy); });
            break;
    }
}

void SimulatedPurchases::Answer(std::string productId, ProductType type, bool buy) {
    purchasing_ = false;
    Product* product = products_.Find(productId);
    auto fail = [&](PurchaseFailureReason reason) {
        Product gone;
        gone.definition = {productId, productId, type};
        Fail(product ? *product : gone, reason);
    };
    if (!buy) {
        fail(PurchaseFailureReason::UserCancelled);
        return;
    }
    const std::optional<Transaction> t = ledger_.Record(productId, type);
    if (!t) {
        engine::Log::Error("purchases: the sale of " + productId +
                           " could not be recorded; nothing was charged and it may be bought again");
        fail(PurchaseFailureReason::Unknown);
        return;
    }
    engine::Log::Info("purchases: " + productId + " bought, transaction " +
                      TransactionId(platform_, t->number));
    if (product) RefreshReceipt(*product);
    Post([this, number = t->number] { Deliver(number); });
}

// Takes the product by value so the queued event owns its copy, whatever happens to the catalogue
// before the tick. Whether anyone listens is checked when the event runs.
void SimulatedPurchases::Fail(Product product, PurchaseFailureReason reason) {
    engine::Log::Info("purchases: the purchase of " + product.definition.id +
                      " failed: " + std::string(Name(reason)));
    Post([this, product = std::move(product), reason] {
        if (Listening()) listener_->OnPurchaseFailed(product, reason);
    });
}

// A purchase that is not in the current catalogue, or that nobody listens
// for, stays in the books for a later initialisation.
void SimulatedPurchases::Deliver(int transactionNumber) {
    const Transaction* t = nullptr;
    for (const Transaction& each : ledger_.transactions()) {
        if (each.number == transactionNumber) t = &each;
    }
    // The delivery may be out of date: the transaction may be confirmed already, or a new
    // initialisation may have begun, whose success queues the unconfirmed ones again.
    if (!t || t->confirmed || !initialized_) return;
    const Product* product = products_.WithID(t->productId);
    if (!product) return;
    if (!Listening()) {
        engine::Log::Warning("purchases: nobody listens for the purchase of " + t->productId +
                             "; it waits for the next initialisation");
        return;
    }
    // Marked before the call, so the listener may call ConfirmPendingPurchase from inside
    // ProcessPurchase.
    delivered_.insert(transactionNumber);
    if (listener_->ProcessPurchase({*product}) == PurchaseProcessingResult::Complete)
        Confirm(transactionNumber);
}

void SimulatedPurchases::ConfirmPendingPurchase(const Product& product) {
    // Confirms one transaction per call, the first in ledger order that matches. One left over
    // from an earlier run does not qualify until Deliver has handed it over in this run.
    for (const Transaction& t : ledger_.transactions()) {
        if (!t.confirmed && t.productId == product.definition.id && delivered_.contains(t.number)) {
            Confirm(t.number);
            return;
        }
    }
    engine::Log::Warning("purchases: no delivered purchase of " + product.definition.id +
                         " waits to be confirmed");
}

void SimulatedPurchases::Confirm(int transactionNumber) {
    ledger_.Confirm(transactionNumber);
    // The ledger knows the transaction by number, so its product id is found here to bring the
    // catalogue's receipt up to date. A product outside the catalogue has nothing to refresh.
    for (const Transaction& t : ledger_.transactions()) {
        if (t.number != transactionNumber) continue;
        if (Product* product = products_.Find(t.productId)) RefreshReceipt(*product);
    }
}

// Derives the three receipt fields from the ledger, so it must run after every change there. The
// id is set whenever a latest transaction exists, the receipt text needs hasReceipt too.
// Transaction 7 of coins_5000 on Google Play gives
// {"Store":"GooglePlay","TransactionID":"GPA.0000-0007","ProductID":"coins_5000"}.
void SimulatedPurchases::RefreshReceipt(Product& product) const {
    const std::string& id = product.definition.id;
    product.hasReceipt = ledger_.Owns(id) || ledger_.Unconfirmed(id);
    const Transaction* latest = ledger_.Latest(id);
    product.transactionID = latest ? TransactionId(platform_, latest->number) : std::string();
    product.receipt.clear();
    if (product.hasReceipt) {
        const char* store = platform_ == Platform::GooglePlay ? "GooglePlay" : "AppleAppStore";
        product.receipt = std::string("{\"Store\":\"") + store + "\",\"TransactionID\":\"" +
                          product.transactionID + "\",\"ProductID\":\"" + id + "\"}";
    }
}

// ---------------------------------------------------------------- restore

void SimulatedPurchases::RestoreTransactions(std::function<void(bool success)> handler) {
    if (!handler) return;
    // The handler gets the knob's value as it stood at the call, on both platforms. It does not
    // depend on the listener's lifetime.
    if (platform_ == Platform::GooglePlay) {
        handler(restoreSucceeds_);
    } else {
        Post([handler = std::move(handler), success = restoreSucceeds_] { handler(success); });
    }
}

// ---------------------------------------------------------------- console and knobs

void SimulatedPurchases::SetPrice(std::string_view productId, std::string priceText) {
    prices_.insert_or_assign(std::string(productId), std::move(priceText));
}

void SimulatedPurchases::SetTitle(std::string_view productId, std::string title) {
    titles_.insert_or_assign(std::string(productId), std::move(title));
}

// Each branch checks the value before it changes anything, so a refused value leaves the settings
// as they were.
std::string SimulatedPurchases::SetKnob(std::string_view knob, std::string_view value) {
    if (knob == "platform") {
        if (value != "google" && value != "apple") return Refused(knob, "google or apple", value);
        // Ids and receipts already in the catalogue keep the former store's form until
        // RefreshReceipt next runs for them.
        platform_ = value == "google" ? Platform::GooglePlay : Platform::AppleAppStore;
    } else if (knob == "init") {
        for (const NamedInit& outcome : kInitOutcomes) {
            if (outcome.name != value) continue;
            initFailure_ = outcome.reason;
            return {};
        }
        return Refused(knob, "ok, purchasing_unavailable, no_products or app_not_known", value);
    } else if (knob == "next_purchase") {
        for (const Named& outcome : kPurchaseOutcomes) {
            if (outcome.name != value) continue;
            // "ok" carries no reason, so it also clears a failure set earlier and not yet used.
            nextFailure_ = outcome.reason;
            return {};
        }
        return Refused(
            knob,
            "ok, cancelled, declined, product_unavailable, purchasing_unavailable, existing_pending, "
            "duplicate or unknown",
            value);
    } else if (knob == "confirm") {
        if (value == "ask") {
            answerer_ = Answerer::Player;
        } else if (value == "buy" || value == "cancel") {
            answerer_ = value == "buy" ? Answerer::Buy : Answerer::Cancel;
            // Does nothing when no sheet is up. Otherwise the purchase is answered inside this
            // call, though the listener hears of it in a later Tick.
            sheet_.Answer(value == "buy");
        } else {
            return Refused(knob, "ask, buy or cancel", value);
        }
    } else if (knob == "restore") {
        if (value != "ok" && value != "fail") return Refused(knob, "ok or fail", value);
        restoreSucceeds_ = value == "ok";
    } else if (knob == "price") {
        size_t equals = value.find('=');
        // Splits at the first equals sign and wants text on both sides: "coins_5000=$0.99" gives
        // the id coins_5000 and the price $0.99, while "=$0.99" and "coins_5000=" are refused.
        if (equals == 0 || equals == std::string_view::npos || equals + 1 == value.size())
            return Refused(knob, "ID=PRICE", value);
        SetPrice(value.substr(0, equals), std::string(value.substr(equals + 1)));
    } else if (knob == "withdraw" || knob == "offer") {
        if (value.empty()) return Refused(knob, "a product id", value);
        if (knob == "withdraw") {
            withdrawn_.emplace(value);
        } else if (auto it = withdrawn_.find(value); it != withdrawn_.end()) {
            withdrawn_.erase(it);
        }
    } else {
        return "purchases has no knob '" + std::string(knob) + "'";
    }
    return {};
}

// ---------------------------------------------------------------- per frame

void SimulatedPurchases::Post(std::function<void()> event) {
    queue_.push_back(std::move(event));
}

void SimulatedPurchases::Tick() {
    std::vector<std::function<void()>> due;
    // The queue is emptied before the events run, because they may Post more: that would otherwise
    // grow the vector during the loop. With confirm set to buy, one Tick runs Answer and the
    // following one Deliver.
    due.swap(queue_);
    for (auto& event : due)
        event();
}

}  // namespace purchases
