/*
 * Turns the services file into checked ids and achievement levels. The text is parsed into a
 * table, each field is fetched through a small checker that reports the first problem and stops,
 * and only a value that passed is stored. The two lists belong together by position, so their
 * lengths are checked before their entries.
 */
#include "scenes/ServiceContent.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "scenes/Content.h"
#include "scenes/ContentFile.h"

namespace {

// The message in Id spells this number out, so the two have to change together.
constexpr size_t kIdLength = 18;     // the console's ids
constexpr int64_t kMaxLevel = 1000;  // far past the last mission: a typo, not a plan

// Adds typed lookups to the shared error reporter. They rely on Fail not returning: the pointer
// tested on one line is dereferenced on the next.
class Problems : public ContentProblems {
public:
    using ContentProblems::ContentProblems;

    // The returned reference points into `table`, which must outlive its use.
    const toml::array& Array(const toml::table& table, std::string_view key) const {
        const toml::node* node = table.get(key);
        if (!node) Fail(std::string(key), nullptr, "missing");
        const toml::array* array = node->as_array();
        if (!array) Fail(std::string(key), node, "must be a list");
        return *array;
    }
    std::string Id(const toml::node* node, const std::string& field) const {
        if (!node) Fail(field, nullptr, "missing");
        if (!node->is_string()) Fail(field, node, "must be a text");
        std::string id = *node->value<std::string>();
        // Plain ASCII ranges keep the check independent of the locale; a letter outside ASCII
        // fails it.
        const bool formed = id.size() == kIdLength && std::all_of(id.begin(), id.end(), [](char c) {
                                return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                       (c >= '0' && c <= '9') || c == '-' || c == '_';
                            });
        if (!formed) Fail(field, node, "\"" + id + "\" is not 18 letters, digits, '-' or '_'");
        return id;
    }
};

}  // namespace

ServiceContent LoadServiceContent(const std::filesystem::path& file) {
    return LoadServiceContent(ReadContentFile(file));
}

ServiceContent LoadServiceContent(const ContentText& source) {
    const toml::table root = ParseContent(source);
    const Problems p(source.name);
    ServiceContent content;
    content.ids.leaderboard = p.Id(root.get("leaderboard"), "leaderboard");

    const toml::array& achievements = p.Array(root, "achievements");
    const size_t wanted = content.ids.achievements.size();
    // The count must match exactly, because the ids fill a container whose size is already set.
    if (achievements.size() != wanted)
        p.Fail("achievements", &achievements,
               "must list " + std::to_string(wanted) + " ids, not " + std::to_string(achievements.size()));
    for (size_t i = 0; i < wanted; ++i) {
        const std::string field = "achievements[" + std::to_string(i) + "]";
        std::string id = p.Id(achievements.get(i), field);
        // Searches only the slots filled so far: for i = 2 the new id is compared with entries 0
        // and 1, for i = 0 with none.
        const auto end = content.ids.achievements.begin() + static_cast<std::ptrdiff_t>(i);
        if (std::find(content.ids.achievements.begin(), end, id) != end)
            p.Fail(field, achievements.get(i), "\"" + id + "\" is listed twice");
        content.ids.achievements[i] = std::move(id);
    }

    const toml::array& levels = p.Array(root, "achievement_levels");
    // A shorter list is accepted and leaves the last achievements without a level; a longer one
    // would have levels with no id to pair with.
    if (levels.size() > wanted)
        p.Fail("achievement_levels", &levels,
               "lists " + std::to_string(levels.size()) + " levels for " + std::to_string(wanted) +
                   " achievements");
    for (size_t i = 0; i < levels.size(); ++i) {
        const std::string field = "achievement_levels[" + std::to_string(i) + "]";
        const toml::node* level = levels.get(i);
        // A float such as 3.0 is refused as well, not rounded.
        if (!level->is_integer()) p.Fail(field, level, "must be a whole number");
        const int64_t value = *level->value<int64_t>();
        // Checked while still 64 bits wide, so the cast to int below cannot lose anything.
        if (value < 1 || value > kMaxLevel)
            p.Fail(field, level, "must be a mission number from 1 to " + std::to_string(kMaxLevel));
        content.achievementLevels.push_back(static_cast<int>(value));
    }
    return content;
}
