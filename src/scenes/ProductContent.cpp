/*
 * Turns the purchase catalogue's TOML text into a ProductContent, or throws at the first thing
 * wrong with it. LoadProducts reads the two id lists first, because the later checks lean on them:
 * the length of the non-consumable list bounds the four positions, and the set of ids collected
 * from both lists decides which keys the price and title tables may use. Order in the lists
 * matters, since products are told apart by position.
 */
#include "scenes/ProductContent.h"

#include <toml++/toml.h>

#include <set>

#include "progress/ProductEffects.h"
#include "scenes/Content.h"
#include "scenes/ContentFile.h"

namespace {

namespace products = progress::products;

// Never returning lets the helpers dereference a node or an optional right after the check that
// calls this.
[[noreturn]] void Fail(const std::string& file, const std::string& field, const std::string& problem) {
    throw ContentError(file + ": " + field + ": " + problem);
}

// Keeps the file's order, because an id's index is what gives it its meaning. More ids than
// `atLeast` are accepted; an empty id is not.
std::vector<std::string> Ids(const std::string& file, const toml::table& root, const std::string& field,
                             size_t atLeast) {
    const toml::node* node = root.get(field);
    if (!node) Fail(file, field, "missing");
    const toml::array* list = node->as_array();
    if (!list) Fail(file, field, "must be a list of product ids");
    std::vector<std::string> ids;
    for (size_t i = 0; i < list->size(); ++i) {
        std::optional<std::string> id = list->get(i)->value<std::string>();
        const std::string where = field + "[" + std::to_string(i) + "]";
        if (!list->get(i)->is_string() || !id || id->empty()) Fail(file, where, "must be a product id");
        ids.push_back(*id);
    }
    if (ids.size() < atLeast)
        Fail(file, field,
             "needs at least " + std::to_string(atLeast) + " ids, has " + std::to_string(ids.size()));
    return ids;
}

int Position(const std::string& file, const toml::table& root, const std::string& field, size_t count) {
    const toml::node* node = root.get(field);
    if (!node) Fail(file, field, "missing");
    // Tested before reading, as toml++ would also convert a float such as 2.0 to an integer.
    if (!node->is_integer()) Fail(file, field, "must be a whole number");
    const int64_t v = *node->value<int64_t>();
    // Compared in 64 bits, before the narrowing to int, so a huge number is refused instead of
    // wrapping into range. Ids has already required enough products for `count - 1` not to wrap.
    if (v < 0 || v >= static_cast<int64_t>(count))
        Fail(file, field, "must be a position in non_consumable, 0 to " + std::to_string(count - 1));
    return static_cast<int>(v);
}

// A full-price unlock-all product sits where the game grants its effect.
int FullPrice(const std::string& file, const toml::table& root, const std::string& field, size_t count,
              int granted, const std::string& what) {
    const int position = Position(file, root, field, count);
    // The file restates a position that the code fixes: swapping two products and their indexes
    // together is still refused.
    if (position != granted)
        Fail(file, field,
             "must be " + std::to_string(granted) + ", the position of the product that opens " + what);
    return position;
}

// A discounted twin grants its full-price product's effect, so it must not be one of the four
// products whose positions decide a different one.
int Discount(const std::string& file, const toml::table& root, const std::string& field, size_t count) {
    const int position = Position(file, root, field, count);
    // With four such products, positions 0 to 3 are refused and 4 is the first allowed.
    if (position < products::kUnlockOffers)
        Fail(file, field,
             "must be a position after the first " + std::to_string(products::kUnlockOffers) +
                 ", which grant their own effects");
    return position;
}

// An optional table of texts by product id ("prices", "titles"), each id one of the lists'.
std::map<std::string, std::string> TextsById(const std::string& file, const toml::table& root,
                                             const std::string& field, const std::string& what,
                                             const std::set<std::string>& ids) {
    std::map<std::string, std::string> texts;
    const toml::node* node = root.get(field);
    // Absence is fine and gives an empty map; a table that is present is checked entry by entry.
    if (!node) return texts;
    const toml::table* table = node->as_table();
    if (!table) Fail(file, field, "must be a table of " + what + " texts by product id");
    for (const auto& [key, value] : *table) {
        const std::string id(key.str());
        if (!ids.contains(id)) Fail(file, field + "." + id, "names no product of the lists");
        std::optional<std::string> text = value.value<std::string>();
        if (!value.is_string() || !text || text->empty())
            Fail(file, field + "." + id, "must be a " + what + " text");
        texts.emplace(id, *text);
    }
    return texts;
}

}  // namespace

ProductContent LoadProducts(const std::filesystem::path& file) {
    return LoadProducts(ReadContentFile(file));
}

ProductContent LoadProducts(const ContentText& source) {
    const std::string& file = source.name;
    const toml::table root = ParseContent(source);
    ProductContent content;
    // At least one id for each coin pack, since a pack's button buys by its index.
    content.consumable = Ids(file, root, "consumable", products::kCoinPacks.size());
    content.nonConsumable = Ids(file, root, "non_consumable", products::kUnlockOffers);
    // One set for both lists, so an id may not be a coin pack and a non-consumable at once.
    std::set<std::string> seen;
    for (const auto* list : {&content.consumable, &content.nonConsumable}) {
        for (const std::string& id : *list) {
            // The store registers an id once: a second position would never be sold.
            if (!seen.insert(id).second) Fail(file, id, "is listed twice");
        }
    }
    const size_t count = content.nonConsumable.size();
    content.unlockAllLevelsIndex =
        FullPrice(file, root, "unlock_all_levels_index", count, products::kAllMissions, "every mission");
    content.levelsDiscountIndex = Discount(file, root, "levels_discount_index", count);
    content.unlockAllUpgradesIndex =
        FullPrice(file, root, "unlock_all_upgrades_index", count, products::kAllWeapons, "every weapon");
    content.upgradesDiscountIndex = Discount(file, root, "upgrades_discount_index", count);

    content.prices = TextsById(file, root, "prices", "price", seen);
    content.titles = TextsById(file, root, "titles", "title", seen);
    return content;
}
