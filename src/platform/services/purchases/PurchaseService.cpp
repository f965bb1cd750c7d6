/*
 * Turns failure reasons into text and handles product lists: a builder that collects definitions
 * and a collection searched by id. The searches are linear and return pointers into the
 * collection's own list, or null when no id matches.
 */
#include "platform/services/purchases/PurchaseService.h"

namespace purchases {

std::string_view Name(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    // Reached only by a value outside the cases above. With no default label, compilers can warn
    // when a new reason lacks a case.
    return "Unknown";
}

std::string_view Name(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

// When two products share an id, the first one added to the list wins.
const Product* ProductCollection::WithID(std::string_view id) const {
    for (const Product& product : products_) {
        if (product.definition.id == id) return &product;
    }
    return nullptr;
}

Product* ProductCollection::Find(std::string_view id) {
    return const_cast<Product*>(static_cast<const ProductCollection&>(*this).WithID(id));
}

ConfigurationBuilder& ConfigurationBuilder::AddProduct(std::string id, ProductType type) {
    // The one id fills both leading fields of the definition. Duplicates are not checked, so
    // adding an id twice keeps two entries.
    ProductDefinition definition{id, id, type};
    products_.push_back(std::move(definition));
    return *this;
}

}  // namespace purchases
