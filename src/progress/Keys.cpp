/*
 * Builds the names of numbered keys at run time and hands typed reads and writes to the store
 * under the key's name, passing the key's own default with each read. The two yes-or-no tests read
 * through Get too, so a key never written is judged by its default text.
 */
#include "progress/Keys.h"

namespace progress {

namespace {

// The number follows the family without padding: "PWepStatus" and 3 name "PWepStatus3". The
// default stays a view, so its text must outlive the key, as the literals passed here do.
NumberedTextKey Numbered(std::string_view family, int n, std::string_view absent) {
    return {std::string(family) + std::to_string(n), absent};
}

}  // namespace

NumberedTextKey PWepStatus(int n) {
    return Numbered("PWepStatus", n, "");
}
NumberedTextKey SWepStatus(int n) {
    return Numbered("SWepStatus", n, "");
}
NumberedTextKey MWepStatus(int n) {
    return Numbered("MWepStatus", n, "");
}
NumberedTextKey ConsumableProductPrice(int i) {
    return Numbered("consumableProducts_", i, "BUY");
}
NumberedTextKey NonConsumableProductPrice(int i) {
    return Numbered("nonConsumableProducts_", i, "BUY");
}
NumberedTextKey GrantedPurchase(std::string_view transactionId) {
    return {"GrantedPurchase_" + std::string(transactionId), ""};
}

int Get(const prefs::Store& store, const IntKey& key) {
    return store.GetInt(key.name, key.absent);
}
std::string Get(const prefs::Store& store, const TextKey& key) {
    return store.GetString(key.name, key.absent);
}
void Set(prefs::Store& store, const IntKey& key, int value) {
    store.SetInt(key.name, value);
}
void Set(prefs::Store& store, const TextKey& key, std::string_view value) {
    store.SetString(key.name, value);
}
bool Has(const prefs::Store& store, const IntKey& key) {
    return store.HasKey(key.name);
}
bool Has(const prefs::Store& store, const TextKey& key) {
    return store.HasKey(key.name);
}

bool IsTrue(const prefs::Store& store, const TextKey& key) {
    return Get(store, key) == True;
}
bool IsUnlocked(const prefs::Store& store, const TextKey& key) {
    return Get(store, key) == Unlocked;
}

}  // namespace progress
