#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/Store.h"
#include "platform/services/purchases/PurchaseService.h"

namespace purchases {

// One completed purchase in the service's books.
struct Transaction {
    int number = 0;  // 1, 2, ... in the order the purchases completed
    std::string productId;
    ProductType type = ProductType::Consumable;
    bool confirmed = false;  // the game has granted it; until then it is delivered at every initialisation
};

// The service's books: every completed purchase, in the service's own store,
// so that ownership and unconfirmed purchases outlive the run and a crash.
// A purchase is one key, written with the count of purchases in one group
// when it completes, and again when the game confirms it. A purchase the
// books could not keep did not happen: a sale is only made once it is
// recorded. A confirmation the disk refused waits in memory and is saved
// later; until it is, a restart delivers the purchase again, which the game
// confirms without granting twice.
class Ledger {
public:
    explicit Ledger(prefs::Store& store);  // reads the books; a broken entry is logged and skipped

    const std::vector<Transaction>& transactions() const { return transactions_; }
    bool Owns(std::string_view productId) const;  // a non-consumable of that id was bought
    // The oldest purchase of that product that the game has not confirmed; null when none.
    const Transaction* Unconfirmed(std::string_view productId) const;
    const Transaction* Latest(std::string_view productId) const;  // null when never bought

    // A purchase that completes now; nothing when the books could not keep it.
    std::optional<Transaction> Record(std::string productId, ProductType type);
    void Confirm(int number);

private:
    void Save(const Transaction& transaction);

    prefs::Store& store_;
    std::vector<Transaction> transactions_;
};

}  // namespace purchases
