/*
 * Keeps the list of purchases in memory and mirrors it to a key-value store, one numbered text
 * entry per transaction beside a running count. The constructor rebuilds the list from that count,
 * the queries scan only the list, and Record and Confirm write through Save. Entries stay in
 * ascending number, which the queries for the first unconfirmed and the latest purchase rely on.
 */
#include "platform/services/purchases/Ledger.h"

#include "platform/engine/Log.h"

namespace purchases {

namespace {

// These words are the saved format: change one and entries already in the store no longer decode.
constexpr std::string_view kCountKey = "transactions";
constexpr std::string_view kPending = "pending";
constexpr std::string_view kConfirmed = "confirmed";
constexpr std::string_view kConsumable = "consumable";
constexpr std::string_view kNonConsumable = "non-consumable";

std::string Key(int number) {
    return "transaction." + std::to_string(number);
}

// "STATE TYPE PRODUCT-ID"; the id is the rest of the text.
std::string Encode(const Transaction& t) {
    std::string text(t.confirmed ? kConfirmed : kPending);
    text += ' ';
    text += t.type == ProductType::NonConsumable ? kNonConsumable : kConsumable;
    text += ' ';
    return text + t.productId;
}

bool Decode(std::string_view text, Transaction& out) {
    size_t first = text.find(' ');
    size_t second = first == std::string_view::npos ? first : text.find(' ', first + 1);
    // Also rejects an empty id. In "pending consumable a b" the spaces found are at 7 and 18, so
    // the id is "a b", its own space kept.
    if (second == std::string_view::npos || second + 1 >= text.size()) return false;
    std::string_view state = text.substr(0, first);
    std::string_view type = text.substr(first + 1, second - first - 1);
    if ((state != kPending && state != kConfirmed) || (type != kConsumable && type != kNonConsumable))
        return false;
    // Written only once both words are known, so a rejected entry leaves `out` untouched; the
    // number comes from the key, not the text.
    out.confirmed = state == kConfirmed;
    out.type = type == kNonConsumable ? ProductType::NonConsumable : ProductType::Consumable;
    out.productId = std::string(text.substr(second + 1));
    return true;
}

}  // namespace

Ledger::Ledger(prefs::Store& store) : store_(store) {
    const int count = store_.GetInt(kCountKey, 0);
    for (int number = 1; number <= count; ++number) {
        const std::string key = Key(number);
        if (!store_.HasKey(key)) continue;  // the game stopped between numbering and recording it
        Transaction transaction;
        transaction.number = number;
        if (!Decode(store_.GetString(key), transaction)) {
            engine::Log::Error("purchases: the saved purchase " + key + " is unreadable (\"" +
                               store_.GetString(key) + "\"); it is left out");
            continue;
        }
        transactions_.push_back(std::move(transaction));
    }
}

// A non-consumable counts as owned from the moment it is recorded, confirmed or not.
bool Ledger::Owns(std::string_view productId) const {
    for (const Transaction& t : transactions_) {
        if (t.type == ProductType::NonConsumable && t.productId == productId) return true;
    }
    return false;
}

// Gives the oldest match. The pointer leads into the list, so a later Record may invalidate it.
const Transaction* Ledger::Unconfirmed(std::string_view productId) const {
    for (const Transaction& t : transactions_) {
        if (!t.confirmed && t.productId == productId) return &t;
    }
    return nullptr;
}

const Transaction* Ledger::Latest(std::string_view productId) const {
    for (auto it = transactions_.rbegin(); it != transactions_.rend(); ++it) {
        if (it->productId == productId) return &*it;
    }
    return nullptr;
}

std::optional<Transaction> Ledger::Record(std::string productId, ProductType type) {
    // Numbered from the stored count, not the list's size: with three recorded and one unreadable,
    // the list holds two, yet the next must be 4 or it would overwrite entry 3.
    Transaction transaction{store_.GetInt(kCountKey, 0) + 1, std::move(productId), type, false};
    const bool kept = store_.Atomically([&] {
        store_.SetInt(kCountKey, transaction.number);
        Save(transaction);
    });
    // The list grows only after the store kept the entry, so a failed write leaves no purchase in
    // memory.
    if (!kept) return std::nullopt;
    transactions_.push_back(transaction);
    return transaction;
}

void Ledger::Confirm(int number) {
    for (Transaction& t : transactions_) {
        // An unknown number or a repeated confirmation writes nothing.
        if (t.number != number || t.confirmed) continue;
        t.confirmed = true;
        Save(t);
    }
}

void Ledger::Save(const Transaction& transaction) {
    store_.SetString(Key(transaction.number), Encode(transaction));
}

}  // namespace purchases
