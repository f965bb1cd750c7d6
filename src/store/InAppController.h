#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controllers/Registry.h"
#include "platform/engine/Component.h"
#include "platform/services/purchases/PurchaseService.h"

namespace engine {
class GameObject;
}

// The game's only bridge to the purchase service. It registers the catalogue,
// saves each product's price text for the purchase pages, starts purchases,
// hands every completed or restored product to CallbacksController, marks the
// unlock-all offers as owned and tells the page that asked how a purchase
// ended through two static events. It lives in the boot scene and survives
// every scene change; the rest of the game reaches it through `instance()`.
class InAppController : public engine::Component,
                        public purchases::StoreListener,
                        public controllers::Purchases {
public:
    // A notification without arguments for the purchase pages. Each subscription
    // lasts as long as its subscriber, so a button that is gone is never called.
    // A subscriber has one handler per event, so the subscriber names it:
    // removing takes away its oldest subscription.
    class Event {
    public:
        void Subscribe(const engine::Component& subscriber, std::function<void()> handler);
        void Unsubscribe(const engine::Component& subscriber);
        bool HasSubscribers() const;
        // Runs the handlers subscribed when the call begins, in subscription order.
        void Raise();

    private:
        struct Subscription {
            const engine::Component* subscriber;
            std::weak_ptr<void> alive;  // the subscriber's lifetime
            std::function<void()> handler;
        };
        std::vector<Subscription> subscriptions_;
    };

    // ------------------------------------------------------------ fields
    purchases::StoreController* m_StoreController = nullptr;        // set by a successful initialisation
    static purchases::ExtensionProvider* m_StoreExtensionProvider;  // likewise; shared by every controller
    static constexpr std::string_view kProductIDSubscription = "subscription";  // what BuySubscription buys
    std::vector<std::string> ConsumableProducts;     // coin packs by position (content)
    std::vector<std::string> NonConsumableProducts;  // no-ads and unlock-all products by position (content)
    int UnlockAllLevelsIndex = 0;                    // positions in NonConsumableProducts (content)
    int LevelsDiscountIndex = 0;
    int UnlockAllUpgradesIndex = 0;
    int UpgradesDiscountIndex = 0;
    engine::GameObject* ClickedBuyBtn =
        nullptr;            // the button of the latest request by position; nothing reads it
    std::string productId;  // id of the latest request by position
    purchases::PurchaseService* service = nullptr;  // the platform's purchase service (scene)

    static Event InAppSuccessCallBack;  // a purchase completed; raised before its effect is applied
    static Event InAppSFailCallBack;    // the store reported a purchase as failed

    // The cached controller; when it is gone, the first live one among the loaded objects.
    static InAppController* instance();

    // ------------------------------------------------------------ set-up
    bool IsInitialized() const;
    void InitializePurchasing();

    // ------------------------------------------------------------ purchases
    void BuyProductID(int InAppIndex, bool IsNonConsumable, engine::GameObject* BuyBtn) override;
    void BuyProductID(std::string_view InAppID);
    void BuySubscription();
    const std::vector<std::string>& Consumables() const override { return ConsumableProducts; }
    const std::vector<std::string>& NonConsumables() const override { return NonConsumableProducts; }
    // Owned: the store knows the non-consumable product at Index and holds its receipt.
    bool IsRestorableProduct(int Index) const;
    void checkUnlockAllPurchase(std::string_view productId);
    void RestorePurchases();

    // ------------------------------------------------------------ the service's listener
    void OnInitializeFailed(purchases::InitializationFailureReason error) override;
    purchases::PurchaseProcessingResult ProcessPurchase(const purchases::PurchaseEventArgs& args) override;
    void OnPurchaseFailed(const purchases::Product& product,
                          purchases::PurchaseFailureReason failureReason) override;
    void OnInitialized(purchases::StoreController& controller,
                       purchases::ExtensionProvider& extensions) override;

protected:
    void Awake() override;
    void OnEnable() override;  // the first activation initialises the service
    void OnDestroy() override;

private:
    void OnRestored(bool success);
    // Applies a bought or restored product: its effect, then its unlock-all flags.
    void Grant(const std::string& id);
    // The id whose effect a product grants: a discounted twin grants what its full-price product does.
    const std::string& EffectOf(const std::string& id) const;
    const std::string* NonConsumableAt(int index) const;  // null outside the list
    void SavePrices() const;

    // The cached controller behind instance().
    static inline controllers::Instance<InAppController, controllers::Purchases> _Instance{
        controllers::purchases};
    static const InAppController* providerSetter_;  // whose initialisation set m_StoreExtensionProvider
};
