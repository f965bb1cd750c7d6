/*
 * Turns a levels text into one page per mission and stops at the first thing wrong with it. The
 * path overload only reads the file and hands its text on. The text overload parses it, holds the
 * "missions" list to the count given by the caller, then takes both texts of each entry through
 * the same checks.
 */
#include "scenes/LevelContent.h"

#include <toml++/toml.h>

#include "scenes/ContentFile.h"

namespace {

[[noreturn]] void Fail(const std::string& file, const std::string& field, const toml::node* node,
                       const std::string& problem) {
    ContentProblems(file).Fail(field, node, problem);
}

// The order of the checks matters: a missing key has no node to report, and the type check must
// come before the value is dereferenced, because a number or a list would yield an empty optional.
// The limit is compared with the string's size in bytes.
std::string Text(const std::string& file, const toml::table& entry, const std::string& path, const char* name,
                 size_t maxLength) {
    const std::string field = path + "." + name;
    const toml::node* node = entry.get(name);
    if (!node) Fail(file, field, nullptr, "missing");
    if (!node->is_string()) Fail(file, field, node, "must be a text");
    std::string text = *node->value<std::string>();
    if (text.empty()) Fail(file, field, node, "must not be empty");
    if (text.size() > maxLength)
        Fail(file, field, node, "must be at most " + std::to_string(maxLength) + " characters");
    return text;
}

}  // namespace

LevelContent LoadLevels(const std::filesystem::path& file, int missions) {
    return LoadLevels(ReadContentFile(file), missions);
}

LevelContent LoadLevels(const ContentText& source, int missions) {
    const std::string& file = source.name;
    const toml::table doc = ParseContent(source);
    const toml::node* listNode = doc.get("missions");
    if (!listNode) Fail(file, "missions", nullptr, "missing");
    const toml::array* list = listNode->as_array();
    if (!list) Fail(file, "missions", listNode, "must be a list");
    if (static_cast<int>(list->size()) != missions) {
        Fail(file, "missions", listNode,
             "must list " + std::to_string(missions) + " missions, lists " + std::to_string(list->size()));
    }

    LevelContent content;
    for (size_t i = 0; i < list->size(); ++i) {
        // Counts from 0, so a bad picture for the third mission is reported as
        // missions[2].picture.
        const std::string path = "missions[" + std::to_string(i) + "]";
        const toml::table* entry = list->get(i)->as_table();
        if (!entry) Fail(file, path, list->get(i), "must be a table");
        LevelPage page;
        page.picture = Text(file, *entry, path, "picture", 64);
        page.description = Text(file, *entry, path, "description", kMaxBriefingLength);
        content.missions.push_back(std::move(page));
    }
    return content;
}
