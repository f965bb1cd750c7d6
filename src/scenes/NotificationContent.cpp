/*
 * Turns the notification TOML into a NotificationContent, or stops at the first fault it meets
 * with an error that names the field. Both loaders end in the same parse-and-check path: the
 * duration first, then the push application ids, then the notification entries one by one. The
 * Problems helper does the typed lookups, so the code after a lookup can use its value without
 * checking again. The three lists for texts, rewards and coins grow in step, and a reader relies
 * on one index meaning the same notification in all of them.
 */
#include "scenes/NotificationContent.h"

#include <toml++/toml.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "ads/AdManager.h"
#include "platform/services/push/Guid.h"
#include "scenes/Content.h"
#include "scenes/ContentFile.h"

namespace {

using RewardType = NotificationController::RewardType;
using Category = AdManager::GameCategory;

constexpr int kMaxCoins = 1'000'000;
constexpr int kMaxHours = 24 * 365;

// Spellings accepted in the file. ReadEntry repeats them in its error message, so a new reward has
// to be added in both places.
constexpr std::pair<std::string_view, RewardType> kRewards[] = {
    {"none", RewardType::None},
    {"coins", RewardType::Coins},
    {"discount_upgrades", RewardType::DiscountUpgrades},
    {"discount_levels", RewardType::DiscountLevels},
    {"no_ads", RewardType::NoAds},
};

// Action, Tapping and Other share one push application.
constexpr std::pair<std::string_view, Category> kAppIds[] = {
    {"driving", Category::Driving}, {"simulation", Category::Simulation}, {"racing", Category::Racing},
    {"casual", Category::Casual},   {"match3", Category::Match3},         {"shared", Category::Action},
};

class Problems : public ContentProblems {
public:
    using ContentProblems::ContentProblems;

    // `path` is only the name shown in an error, `key` is what is looked up: for the third entry
    // they are "notification[2].text" and "text". The dereference depends on Fail not returning.
    const toml::node& Node(const toml::table& table, const std::string& path, std::string_view key) const {
        const toml::node* node = table.get(key);
        if (!node) Fail(path, nullptr, "missing");
        return *node;
    }
    int Integer(const toml::table& table, const std::string& path, std::string_view key, int min,
                int max) const {
        const toml::node& node = Node(table, path, key);
        if (!node.is_integer()) Fail(path, &node, "must be a whole number");
        // Held in 64 bits until the range check is done, so 5000000000 is refused instead of being
        // cut down to some other int.
        const int64_t value = *node.value<int64_t>();
        if (value < min || value > max)
            Fail(path, &node, "must be between " + std::to_string(min) + " and " + std::to_string(max));
        return static_cast<int>(value);
    }
    std::string Text(const toml::table& table, const std::string& path, std::string_view key) const {
        const toml::node& node = Node(table, path, key);
        if (!node.is_string()) Fail(path, &node, "must be a text");
        std::string value = *node.value<std::string>();
        if (value.empty()) Fail(path, &node, "must not be empty");
        return value;
    }
};

// Appends exactly one element to each of the three lists. An entry with the reward "no_ads" adds
// its text, RewardType::NoAds and 0 coins. If a check throws halfway the lists are uneven, but the
// load is abandoned with them.
void ReadEntry(const Problems& p, const toml::table& entry, const std::string& path,
               NotificationContent& content) {
    content.texts.push_back(p.Text(entry, path + ".text", "text"));
    const std::string reward = p.Text(entry, path + ".reward", "reward");
    const auto* found = std::find_if(std::begin(kRewards), std::end(kRewards),
                                     [&reward](const auto& known) { return known.first == reward; });
    if (found == std::end(kRewards))
        p.Fail(path + ".reward", entry.get("reward"),
               "must be none, coins, discount_upgrades, discount_levels or no_ads, not \"" + reward + "\"");
    content.rewards.push_back(found->second);
    if (found->second == RewardType::Coins) {
        content.coins.push_back(p.Integer(entry, path + ".coins", "coins", 1, kMaxCoins));
    } else {
        // A stray amount is an error rather than ignored; the 0 pushed next keeps the coins list
        // aligned with the texts.
        if (entry.get("coins")) p.Fail(path + ".coins", entry.get("coins"), "only a coins entry pays coins");
        content.coins.push_back(0);
    }
}

}  // namespace

NotificationContent LoadNotifications(const std::filesystem::path& file) {
    return LoadNotifications(ReadContentFile(file));
}

NotificationContent LoadNotifications(const ContentText& source) {
    const toml::table root = ParseContent(source);
    const Problems p(source.name);
    NotificationContent content;
    // Required in the file: the default of 48 in the struct does not stand in for a missing key.
    content.duration = p.Integer(root, "duration", "duration", 1, kMaxHours);

    const toml::node& ids = p.Node(root, "app_ids", "app_ids");
    const toml::table* idTable = ids.as_table();
    if (!idTable) p.Fail("app_ids", &ids, "must be a table");
    for (const auto& [key, category] : kAppIds) {
        const std::string path = "app_ids." + std::string(key);
        std::string id = p.Text(*idTable, path, key);
        if (!push::IsGuid(id))
            p.Fail(path, idTable->get(key), "must be a GUID (8-4-4-4-12 hexadecimal digits)");
        // The enum value is the array index, so every category in the table must stay below the
        // array's size of 8.
        content.appIds[static_cast<size_t>(category)] = std::move(id);
    }
    // Must follow the loop, which fills the Action slot from the "shared" key; run earlier, this
    // would copy empty ids.
    for (Category shared : {Category::Tapping, Category::Other})
        content.appIds[static_cast<size_t>(shared)] = content.appIds[static_cast<size_t>(Category::Action)];

    const toml::node& list = p.Node(root, "notification", "notification");
    const toml::array* entries = list.as_array();
    // An empty list is refused as well, so a loaded content has at least one notification.
    if (!entries || entries->empty())
        p.Fail("notification", &list, "must be a list of at least one [[notification]]");
    for (size_t i = 0; i < entries->size(); ++i) {
        const std::string path = "notification[" + std::to_string(i) + "]";
        const toml::table* entry = entries->get(i)->as_table();
        if (!entry) p.Fail(path, entries->get(i), "must be a table");
        ReadEntry(p, *entry, path, content);
    }
    return content;
}
