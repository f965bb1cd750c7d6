#include "app/Config.h"

#include <toml++/toml.h>

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

namespace {

std::string Describe(const toml::node& node) {
    switch (node.type()) {
        case toml::node_type::string:
            return "text \"" + std::string(*node.value<std::string_view>()) + "\"";
        case toml::node_type::integer:
            return "whole number " + std::to_string(*node.value<int64_t>());
        case toml::node_type::floating_point:
            return "number";
        case toml::node_type::boolean:
            return *node.value<bool>() ? "true" : "false";
        case toml::node_type::table:
            return "table";
        case toml::node_type::array:
            return "list";
        default:
            return "date or time";
    }
}

class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    [[noreturn]] void Fail(const toml::node& node, const std::string& key, const std::string& problem) const {
        throw ConfigError(Where(node) + ": " + key + ": " + problem);
    }
    std::string Where(const toml::node& node) const {
        return file_ + ":" + std::to_string(node.source().begin.line);
    }

    const toml::table& Table(const toml::node& node, const std::string& key) const {
        if (!node.is_table()) Fail(node, key, "expected a table, got " + Describe(node));
        return *node.as_table();
    }
    int64_t Whole(const toml::node& node, const std::string& key, int64_t min, int64_t max) const {
        std::optional<int64_t> value = node.is_integer() ? node.value<int64_t>() : std::nullopt;
        if (!value || *value < min || *value > max) {
            Fail(node, key,
                 "expected a whole number " + std::to_string(min) + ".." + std::to_string(max) + ", got " +
                     Describe(node));
        }
        return *value;
    }

    void Headless(const toml::table& table, Config& config) const {
        for (auto&& [name, node] : table) {
            std::string key = "headless." + std::string(name.str());
            if (name == "fps") {
                config.fps = static_cast<int>(Whole(node, key, 1, 1000));
            } else if (name == "seed") {
                config.seed = static_cast<std::uint32_t>(Whole(node, key, 0, UINT32_MAX));
            } else {
                Fail(node, key, "unknown key (fps and seed are known)");
            }
        }
    }

    // Knob names are the services' own; they are checked when a run gives them to the service.
    // Tables keep their keys sorted, so the file's order comes back from where each knob was written.
    void Services(const toml::table& table, Config& config) const {
        std::vector<std::pair<toml::source_position, KnobSetting>> knobs;
        for (auto&& [service, serviceNode] : table) {
            std::string serviceKey = "services." + std::string(service.str());
            for (auto&& [knob, node] : Table(serviceNode, serviceKey)) {
                std::string key = serviceKey + "." + std::string(knob.str());
                knobs.push_back({node.source().begin,
                                 {std::string(service.str()), std::string(knob.str()), KnobText(node, key),
                                  Where(node)}});
            }
        }
        std::stable_sort(knobs.begin(), knobs.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [position, knob] : knobs)
            config.knobs.push_back(std::move(knob));
    }

    std::string KnobText(const toml::node& node, const std::string& key) const {
        if (auto text = node.value_exact<std::string>()) return *text;
        if (auto flag = node.value_exact<bool>()) return *flag ? "true" : "false";
        if (auto whole = node.value_exact<int64_t>()) return std::to_string(*whole);
        if (auto number = node.value_exact<double>()) {
            char buffer[32];
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *number);
            return std::string(buffer, end);
        }
        Fail(node, key, "expected a text, a number or true/false, got " + Describe(node));
    }

private:
    std::string file_;
};

}  // namespace

Config LoadConfig(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        throw ConfigError(name + ": cannot read the configuration file");
    toml::table root;
    try {
        root = toml::parse_file(name);
    } catch (const toml::parse_error& e) {
        throw ConfigError(name + ":" + std::to_string(e.source().begin.line) + ": " +
                          std::string(e.description()));
    }

    Reader reader(name);
    Config config;
    for (auto&& [key, node] : root) {
        if (key == "data") {
            std::optional<std::string> data = node.value_exact<std::string>();
            if (!data || data->empty())
                reader.Fail(node, "data", "expected a folder name, got " + Describe(node));
            config.dataDir = *data;
        } else if (key == "headless") {
            reader.Headless(reader.Table(node, "headless"), config);
        } else if (key == "services") {
            reader.Services(reader.Table(node, "services"), config);
        } else {
            reader.Fail(node, std::string(key.str()), "unknown key (data, headless and services are known)");
        }
    }
    return config;
}
