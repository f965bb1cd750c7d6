/*
 * Carries a purchase from the store's catalogue to the saved game state. Enabling the component
 * registers the product lists with the service; its answer, OnInitialized, stores the two store
 * pointers, restores owned products and saves prices under keys numbered by list position. A
 * purchase by position becomes one by id and goes to the store, which reports back through
 * ProcessPurchase or OnPurchaseFailed. Bought and restored products meet in Grant, which applies
 * the effect and then the ownership flags. Nothing can be bought or restored before OnInitialized
 * has run.
 */
#include "store/InAppController.h"

#include "ads/AdManager.h"
#include "ads/CallbacksController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "progress/Keys.h"

// Shared by all controllers, while m_StoreController belongs to one. providerSetter_ remembers
// which controller set it, so that only that one clears it.
purchases::ExtensionProvider* InAppController::m_StoreExtensionProvider = nullptr;
InAppController::Event InAppController::InAppSuccessCallBack;
InAppController::Event InAppController::InAppSFailCallBack;
const InAppController* InAppController::providerSetter_ = nullptr;

// ---------------------------------------------------------------- the events

void InAppController::Event::Subscribe(const engine::Component& subscriber, std::function<void()> handler) {
    subscriptions_.push_back({&subscriber, subscriber.Lifetime(), std::move(handler)});
}

// The lifetime check skips an entry left by a dead component whose address a new one now has;
// without it the new component would remove the dead entry and keep its own.
void InAppController::Event::Unsubscribe(const engine::Component& subscriber) {
    for (auto it = subscriptions_.begin(); it != subscriptions_.end(); ++it) {
        if (it->subscriber == &subscriber && !it->alive.expired()) {
            subscriptions_.erase(it);
            return;
        }
    }
}

// Expired entries stay in the list until the next Raise, so a non-empty list doesn't prove that
// anyone is listening.
bool InAppController::Event::HasSubscribers() const {
    for (const Subscription& s : subscriptions_) {
        if (!s.alive.expired()) return true;
    }
    return false;
}

void InAppController::Event::Raise() {
    // A subscriber that is gone may share its address with a new one: drop it first.
    std::erase_if(subscriptions_, [](const Subscription& s) { return s.alive.expired(); });
    // Handlers may subscribe or unsubscribe while they run, which would invalidate an iteration
    // over the member, so the loop walks a copy. If A's handler unsubscribes B, B's handler still
    // runs in this round.
    const std::vector<Subscription> now = subscriptions_;
    for (const Subscription& s : now) {
        // Checked again per entry, because an earlier handler may have destroyed this subscriber.
        if (!s.alive.expired()) s.handler();
    }
}

// ---------------------------------------------------------------- set-up

InAppController* InAppController::instance() {
    return _Instance.get();
}

// The first controller keeps the cache; one that awakes while another is cached leaves it alone.
void InAppController::Awake() {
    if (!instance()) _Instance.Take(*this);
}

void InAppController::OnEnable() {
    // The pointer stays null after a failed initialisation, so enabling the component again makes
    // another attempt.
    if (!m_StoreController) InitializePurchasing();
}

void InAppController::OnDestroy() {
    // A controller that did not set the shared provider must leave it, or destroying it would make
    // a working controller count as uninitialised.
    if (providerSetter_ == this) {
        m_StoreExtensionProvider = nullptr;
        providerSetter_ = nullptr;
    }
    if (_Instance != this) return;
    _Instance.Leave(*this);
    // The comparison with this keeps the controller being destroyed from going back into the cache
    // if the search still finds it.
    if (InAppController* next = world().FindObjectOfType<InAppController>(); next && next != this)
        _Instance.Take(*next);
}

bool InAppController::IsInitialized() const {
    // Both are needed: the static provider may have been set by another controller while this one
    // has no store controller yet.
    return m_StoreController && m_StoreExtensionProvider;
}

void InAppController::InitializePurchasing() {
    if (IsInitialized()) return;
    if (!service) {
        engine::Log::Error("InAppController: no purchase service is set; nothing can be bought");
        return;
    }
    purchases::ConfigurationBuilder builder;
    for (const std::string& id : ConsumableProducts)
        builder.AddProduct(id, purchases::ProductType::Consumable);
    for (const std::string& id : NonConsumableProducts)
        builder.AddProduct(id, purchases::ProductType::NonConsumable);
    service->Initialize(*this, Lifetime(), builder);
}

void InAppController::OnInitialized(purchases::StoreController& controller,
                                    purchases::ExtensionProvider& extensions) {
    // The pointers come first: RestorePurchases returns at once without the provider, its answer
    // may arrive inside the call and needs m_StoreController, and SavePrices dereferences that
    // pointer unchecked.
    m_StoreController = &controller;
    m_StoreExtensionProvider = &extensions;
    providerSetter_ = this;
    RestorePurchases();
    SavePrices();
}

void InAppController::OnInitializeFailed(purchases::InitializationFailureReason error) {
    engine::Log::Info("OnInitializeFailed InitializationFailureReason:" +
                      std::string(purchases::Name(error)));
}

void InAppController::SavePrices() const {
    prefs::Store& store = world().prefs();
    const purchases::ProductCollection& products = m_StoreController->products();
    auto save = [&](const std::vector<std::string>& ids, progress::NumberedTextKey (*key)(int)) {
        for (size_t i = 0; i < ids.size(); ++i) {
            // A product the store doesn't know keeps the price saved for its position earlier, if
            // there is one.
            const purchases::Product* product = products.WithID(ids[i]);
            if (!product) {
                engine::Log::Warning("InAppController: the store does not offer " + ids[i] +
                                     "; no price saved");
                continue;
            }
            const std::string& price = product->metadata.localizedPriceString;
            engine::Log::Info("InAppController: " + ids[i] + " costs " + price);
            // The key carries the position, not the id: the third consumable's price goes to
            // ConsumableProductPrice(2). Reordering a list therefore changes which product a saved
            // price belongs to until the next save.
            progress::Set(store, key(static_cast<int>(i)), price);
        }
    };
    // One write for the whole price list: it is saved at every start.
    store.Atomically([&] {
        save(ConsumableProducts, progress::ConsumableProductPrice);
        save(NonConsumableProducts, progress::NonConsumableProductPrice);
    });
}

// ---------------------------------------------------------------- restore

void InAppController::RestorePurchases() {
    if (!m_StoreExtensionProvider) return;
    // On Google Play the answer comes inside this call, on the App Store later: either way only while we
    // live.
    m_StoreExtensionProvider->appleExtensions().RestoreTransactions(
        Guard([this](bool success) { OnRestored(success); }));
}

void InAppController::OnRestored(bool success) {
    if (!success || !m_StoreController) return;
    engine::Log::Info("--- OnInitialized RestoreProducts");
    prefs::Store& store = world().prefs();
    for (const std::string& id : NonConsumableProducts) {
        const purchases::Product* product = m_StoreController->products().WithID(id);
        // The receipt is the sign of ownership; products without one are passed over.
        if (!product || !product->hasReceipt) continue;
        engine::Log::Info("Restored id is=" + id);
        // The flag is saved, so the toast appears once: with three owned products the first shows
        // it, and the other two and later starts stay silent.
        if (!progress::Has(store, progress::IsRestored)) {
            if (AdManager::instance) AdManager::instance->ShowToast("Restored successfully");
            progress::Set(store, progress::IsRestored, progress::True);
        }
        // Runs for each owned product on every successful restore, hence again after each
        // initialisation, so effects must bear being applied repeatedly.
        Grant(id);
    }
}

// ---------------------------------------------------------------- purchases

void InAppController::BuyProductID(int InAppIndex, bool IsNonConsumable, engine::GameObject* BuyBtn) {
    engine::Log::Info("--------- BuyProductID");
    const std::vector<std::string>& ids = IsNonConsumable ? NonConsumableProducts : ConsumableProducts;
    // Checked before any member changes, so a refused request leaves productId and ClickedBuyBtn
    // as they were. With three ids, positions 0 to 2 pass; -1 and 3 are logged and dropped.
    if (InAppIndex < 0 || InAppIndex >= static_cast<int>(ids.size())) {
        engine::Log::Error("InAppController: there is no " +
                           std::string(IsNonConsumable ? "non-consumable" : "consumable") + " product at " +
                           std::to_string(InAppIndex));
        return;
    }
    productId = ids[static_cast<size_t>(InAppIndex)];
    ClickedBuyBtn = BuyBtn;
    BuyProductID(productId);
}

void InAppController::BuyProductID(std::string_view InAppID) {
    if (!IsInitialized()) {
        engine::Log::Info("BuyProductID FAIL. Not initialized.");
        return;
    }
    const purchases::Product* product = m_StoreController->products().WithID(InAppID);
    if (!product || !product->availableToPurchase) {
        engine::Log::Info(
            "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for "
            "purchase");
        return;
    }
    engine::Log::Info("Purchasing product asychronously: '" + product->definition.id + "'");
    // Only starts the purchase. The outcome arrives through the listener methods, whereas the
    // early returns above raise neither event.
    m_StoreController->InitiatePurchase(*product);
}

void InAppController::BuySubscription() {
    BuyProductID(kProductIDSubscription);
}

// False also means "not known yet": before initialisation no product counts as owned.
bool InAppController::IsRestorableProduct(int Index) const {
    const std::string* id = NonConsumableAt(Index);
    if (!id || !m_StoreController) return false;
    const purchases::Product* product = m_StoreController->products().WithID(*id);
    return product && product->hasReceipt;
}

// Answering Complete confirms the purchase to the service after the effect is
// saved: a run that dies or cannot save before that gets the purchase again at
// its next start.
purchases::PurchaseProcessingResult InAppController::ProcessPurchase(
    const purchases::PurchaseEventArgs& args) {
    engine::Log::Info("------------------ process purchase");
    prefs::Store& store = world().prefs();
    const std::string& transaction = args.purchasedProduct.transactionID;
    const progress::NumberedTextKey granted = progress::GrantedPurchase(transaction);
    // Covers a purchase whose grant was saved but whose confirmation was lost: the second delivery
    // finds the record and confirms without granting twice or raising the event. An empty
    // transaction id can't be recorded, so such a purchase is granted on each delivery.
    if (!transaction.empty() && progress::Has(store, granted)) {
        engine::Log::Info("InAppController: purchase " + transaction +
                          " was granted before; confirmed again only");
        return purchases::PurchaseProcessingResult::Complete;
    }
    // Stands outside the atomic block, so a purchase that stays pending raises the event again
    // when it is next delivered.
    if (InAppSuccessCallBack.HasSubscribers()) InAppSuccessCallBack.Raise();
    // The grant and its record are kept together or not at all; one that was
    // not kept stays pending, so the store delivers it again at the next start.
    const bool kept = store.Atomically([&] {
        Grant(args.purchasedProduct.definition.id);
        if (!transaction.empty()) progress::Set(store, granted, progress::True);
    });
    if (!kept) {
        engine::Log::Error("InAppController: the grant of " + args.purchasedProduct.definition.id +
                           " could not be saved; the purchase stays pending for the next start");
        return purchases::PurchaseProcessingResult::Pending;
    }
    return purchases::PurchaseProcessingResult::Complete;
}

void InAppController::OnPurchaseFailed(const purchases::Product& product,
                                       purchases::PurchaseFailureReason failureReason) {
    if (InAppSFailCallBack.HasSubscribers()) InAppSFailCallBack.Raise();
    engine::Log::Info("OnPurchaseFailed: FAIL. Product: '" + product.definition.storeSpecificId +
                      "', PurchaseFailureReason: " + std::string(purchases::Name(failureReason)));
}

void InAppController::Grant(const std::string& id) {
    if (CallbacksController::instance) {
        CallbacksController::instance->InAppCallBacks(EffectOf(id));
    } else {
        engine::Log::Error("InAppController: no CallbacksController to apply " + id);
    }
    // Takes the bought id, not the one from EffectOf, since the check accepts the discounted twin
    // as well as the full-price product.
    checkUnlockAllPurchase(id);
}

// Either form of an offer sets the same ownership flag. A position outside the list yields null
// and matches nothing.
void InAppController::checkUnlockAllPurchase(std::string_view id) {
    prefs::Store& store = world().prefs();
    auto at = [this, id](int index) {
        const std::string* listed = NonConsumableAt(index);
        return listed && *listed == id;
    };
    if (at(UnlockAllUpgradesIndex) || at(UpgradesDiscountIndex)) AdManager::UpgradeUnlocked(store, 1);
    if (at(UnlockAllLevelsIndex) || at(LevelsDiscountIndex)) AdManager::LevelsUnlocked(store, 1);
}

// With products {"a", "b"}, full-price position 0 and discount position 1, "b" gives "a" and "a"
// gives itself. The result may refer to the argument, so it must not outlive it.
const std::string& InAppController::EffectOf(const std::string& id) const {
    const std::pair<int, int> twins[] = {{LevelsDiscountIndex, UnlockAllLevelsIndex},
                                         {UpgradesDiscountIndex, UnlockAllUpgradesIndex}};
    for (auto [discount, full] : twins) {
        const std::string* twin = NonConsumableAt(discount);
        const std::string* original = NonConsumableAt(full);
        if (twin && original && *twin == id) return *original;
    }
    return id;
}

// The pointer leads into the list and holds only until the list is changed.
const std::string* InAppController::NonConsumableAt(int index) const {
    if (index < 0 || index >= static_cast<int>(NonConsumableProducts.size())) return nullptr;
    return &NonConsumableProducts[static_cast<size_t>(index)];
}
