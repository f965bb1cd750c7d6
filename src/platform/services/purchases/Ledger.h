#pragma once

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
// A purchase is one key, written when it completes and again when the game
// confirms it; each step is a single durable write. The count is written
// first, so a crash between the two writes leaves a number without a
// purchase, which is skipped, never a purchase without its number.
class Ledger {
public:
    explicit Ledger(prefs::Store& store);  // reads the books; a broken entry is logged and skipped

    const std::vector<Transaction>& transactions() const { return transactions_; }
    bool Owns(std::string_view productId) const;  // a non-consumable of that id was bought
    // The oldest purchase of that product that the game has not confirmed; null when none.
    const Transaction* Unconfirmed(std::string_view productId) const;
    const Transaction* Latest(std::string_view productId) const;  // null when never bought

    Transaction Record(std::string productId, ProductType type);  // a purchase that completed now
    void Confirm(int number);

private:
    void Save(const Transaction& transaction);

    prefs::Store& store_;
    std::vector<Transaction> transactions_;
};

}  // namespace purchases
