#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace purchases {

// The purchase service as the game reaches it: the catalogue is registered
// once, the service answers with the store controller or a failure, purchases
// are started on the controller and answered through the listener. Every
// answer comes on the main thread from the service's tick, never from inside
// the call that asked, except the one restore that the platform answers at once.

enum class ProductType { Consumable, NonConsumable };

enum class InitializationFailureReason {
    PurchasingUnavailable,  // purchases are switched off on the device
    NoProductsAvailable,    // the store offers none of the registered products
    AppNotKnown,            // the store does not know this application
};

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,  // another purchase runs, or this product waits for its confirmation
    ProductUnavailable,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,  // e.g. a non-consumable the player already owns
    Unknown,
};

// The reason's name as the game logs it, e.g. "UserCancelled".
std::string_view Name(InitializationFailureReason reason);
std::string_view Name(PurchaseFailureReason reason);

// ---------------------------------------------------------------- the catalogue

struct ProductDefinition {
    std::string id;               // the game's id
    std::string storeSpecificId;  // the store's id for it; the game's id unless the store says otherwise
    ProductType type = ProductType::Consumable;
};

struct ProductMetadata {
    std::string localizedPriceString;  // as the store formats it, currency included, e.g. "$0.99"
    std::string localizedTitle;        // the product's name in the store, e.g. "5,000 Coins"
};

// One product as the store knows it. Its receipt follows the purchases as they complete.
struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = false;
    bool hasReceipt = false;    // a non-consumable owned, or a consumable bought and not yet confirmed
    std::string receipt;        // the store's proof of the latest purchase; empty without one
    std::string transactionID;  // of the latest purchase; empty without one
};

// The products of one initialisation. References stay good until the next one.
class ProductCollection {
public:
    // Null when the store offers no product with that id.
    const Product* WithID(std::string_view id) const;
    const std::vector<Product>& all() const { return products_; }

private:
    friend class SimulatedPurchases;
    Product* Find(std::string_view id);

    std::vector<Product> products_;
};

// What the game registers: each product by id and type.
class ConfigurationBuilder {
public:
    ConfigurationBuilder& AddProduct(std::string id, ProductType type);
    const std::vector<ProductDefinition>& products() const { return products_; }

private:
    std::vector<ProductDefinition> products_;
};

// ---------------------------------------------------------------- after initialisation

enum class PurchaseProcessingResult {
    Complete,  // the game has granted the purchase: the service forgets it
    Pending,   // the game confirms later with ConfirmPendingPurchase
};

// The product collection and the purchases. Handed to the listener at initialisation.
class StoreController {
public:
    virtual ~StoreController() = default;

    virtual const ProductCollection& products() const = 0;
    virtual void InitiatePurchase(const Product& product) = 0;
    virtual void InitiatePurchase(std::string_view productId) = 0;
    // Ends the two-step delivery of a purchase the listener left pending.
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

// The App Store's extension. On Google Play the same operation answers at
// once, inside the call, with success.
class AppleExtensions {
public:
    virtual ~AppleExtensions() = default;
    // The handler is the caller's: it runs even when the caller is gone, so guard it.
    virtual void RestoreTransactions(std::function<void(bool success)> handler) = 0;
};

class ExtensionProvider {
public:
    virtual ~ExtensionProvider() = default;
    virtual AppleExtensions& appleExtensions() = 0;
};

// ---------------------------------------------------------------- the game's side

struct PurchaseEventArgs {
    const Product& purchasedProduct;
};

// The game's listener. A completed purchase reaches ProcessPurchase once: if
// the game leaves it pending and never confirms it (it quits or crashes first),
// it comes again at the next initialisation.
class StoreListener {
public:
    virtual ~StoreListener() = default;

    virtual void OnInitializeFailed(InitializationFailureReason error) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason failureReason) = 0;
    virtual void OnInitialized(StoreController& controller, ExtensionProvider& extensions) = 0;
};

// The service's entry point.
class PurchaseService {
public:
    virtual ~PurchaseService() = default;

    // The listener is called only while `listenerLifetime` lasts (the listening
    // component's lifetime token). Initialising again replaces the listener and
    // the catalogue, and answers as the first time did.
    virtual void Initialize(StoreListener& listener, std::weak_ptr<void> listenerLifetime,
                            const ConfigurationBuilder& builder) = 0;
};

}  // namespace purchases
