/*
 * Turns TOML text into a Config and handles the base address that remote downloads start from.
 * LoadConfig reads a file and passes its text to ParseConfig, which parses it and hands each
 * top-level table to the matching Reader method; that method checks the values and stores them in
 * the Config. Keys the text leaves out keep the value a fresh Config starts with. A syntax error,
 * an unknown key or a bad value throws a ConfigError naming the file and line, so a half-filled
 * Config is not returned. EmbeddedRemoteBase stands apart and builds a file address from the
 * assets folder.
 */
#include "app/Config.h"

#include <toml++/toml.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "app/Folders.h"
#include "platform/address/Address.h"

namespace {

// The spellings are matched exactly, case included. Category repeats the names by hand in its
// error message, so a new entry here needs adding there too.
constexpr std::pair<std::string_view, AdManager::GameCategory> kCategories[] = {
    {"Driving", AdManager::GameCategory::Driving}, {"Simulation", AdManager::GameCategory::Simulation},
    {"Action", AdManager::GameCategory::Action},   {"Racing", AdManager::GameCategory::Racing},
    {"Casual", AdManager::GameCategory::Casual},   {"Tapping", AdManager::GameCategory::Tapping},
    {"Match3", AdManager::GameCategory::Match3},   {"Other", AdManager::GameCategory::Other},
};

// Android's form: dot-separated names, each starting with a letter. It also makes a valid XML
// element name, which is how the category file finds this game's entry.
bool IsPackageIdentifier(std::string_view id) {
    // True at the start and just after a dot, where only a letter may follow. In "com.1up" the
    // digit arrives while it is true, so the text is refused; in "com.up1" it has already turned
    // false.
    bool segmentStart = true;
    for (char c : id) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '.') {
            // A dot here would close an empty segment, which rules out ".com" and "com..game".
            if (segmentStart) return false;
            segmentStart = true;
        } else if (segmentStart ? std::isalpha(u) : (std::isalnum(u) || c == '_')) {
            segmentStart = false;
        } else {
            return false;
        }
    }
    // A text that ends in a dot leaves segmentStart true, so "com." fails here. One segment
    // without any dot is accepted.
    return !id.empty() && !segmentStart;
}

// Supplies the "got ..." half of the error messages. Dereferencing the optionals is sound because
// each case has already settled the node's type.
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

// Checks parsed nodes and copies them into settings. Each helper either returns a value that meets
// its rule or throws through Fail, so callers use the results without testing them again.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // Because it does not return, Category and KnobText can end in a call to it without a return
    // statement, and the checks above can go on to dereference their optionals.
    [[noreturn]] void Fail(const toml::node& node, const std::string& key, const std::string& problem) const {
        throw ConfigError(Where(node) + ": " + key + ": " + problem);
    }
    std::string Where(const toml::node& node) const {
        return file_ + ":" + std::to_string(node.source().begin.line);
    }

    // The reference points into the parsed tree, so it must not outlive the root table in
    // ParseConfig.
    const toml::table& Table(const toml::node& node, const std::string& key) const {
        if (!node.is_table()) Fail(node, key, "expected a table, got " + Describe(node));
        return *node.as_table();
    }
    // Both bounds are inclusive, and they are tested in 64 bits before a caller narrows the
    // result, so its cast cannot cut the number off.
    int64_t Whole(const toml::node& node, const std::string& key, int64_t min, int64_t max) const {
        // The is_integer test matters because value() converts between types: without it a decimal
        // such as 60.0 would pass as 60.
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
                // With the upper bound at UINT32_MAX every 32-bit seed can be written, while -1 is
                // refused instead of wrapping round to a huge seed.
                config.seed = static_cast<std::uint32_t>(Whole(node, key, 0, UINT32_MAX));
            } else {
                // Unknown keys are errors so that a misspelt name stops the load instead of
                // quietly leaving the default in force.
                Fail(node, key, "unknown key (fps and seed are known)");
            }
        }
    }

    // value_exact does no conversion, so 1 and "true" in quotes are both refused.
    bool Flag(const toml::node& node, const std::string& key) const {
        std::optional<bool> value = node.value_exact<bool>();
        if (!value) Fail(node, key, "expected true or false, got " + Describe(node));
        return *value;
    }

    void Window(const toml::table& table, desktop::WindowSettings& window) const {
        for (auto&& [name, node] : table) {
            std::string key = "window." + std::string(name.str());
            if (name == "width") {
                window.width = static_cast<int>(Whole(node, key, 320, 16384));
            } else if (name == "height") {
                window.height = static_cast<int>(Whole(node, key, 240, 16384));
            } else if (name == "fullscreen") {
                window.fullScreen = Flag(node, key);
            } else if (name == "vsync") {
                window.vsync = Flag(node, key);
            } else if (name == "frame_cap") {
                window.frameCap = static_cast<int>(Whole(node, key, 0, 1000));
            } else if (name == "font") {
                window.font = Text(node, key, "a font file");
            } else if (name == "shadows") {
                window.quality.shadows = Flag(node, key);
            } else if (name == "effects") {
                window.quality.effects = Flag(node, key);
            } else if (name == "texture_size") {
                const auto size = static_cast<int>(Whole(node, key, 32, 256));
                // A power of two has a single bit set, so taking away 1 clears it: 64 & 63 is 0,
                // but 96 & 95 is 64 and fails. Together with the range above, this leaves just the
                // four sizes the message lists.
                if ((size & (size - 1)) != 0)
                    Fail(node, key, "expected 32, 64, 128 or 256, got " + Describe(node));
                window.quality.textureSize = size;
            } else {
                Fail(node, key,
                     "unknown key (width, height, fullscreen, vsync, frame_cap, font, shadows, effects and "
                     "texture_size are known)");
            }
        }
    }

    void Remote(const toml::table& table, RemoteSettings& remote) const {
        for (auto&& [name, node] : table) {
            std::string key = "remote." + std::string(name.str());
            if (name == "base") {
                std::string url = Text(node, key, "an address");
                // An empty string means the address is acceptable; otherwise the text is the first
                // half of the error message.
                if (std::string problem = RemoteBaseProblem(url); !problem.empty()) {
                    Fail(node, key, problem + ", got " + Describe(node));
                }
                remote.baseUrl = url;
            } else if (name == "package") {
                std::string id = Text(node, key, "a package identifier");
                if (!IsPackageIdentifier(id)) {
                    Fail(
                        node, key,
                        "expected a package identifier such as \"com.commando.game\", got " + Describe(node));
                }
                remote.packageIdentifier = id;
            } else if (name == "category") {
                remote.gameCategory = Category(node, key);
            } else if (name == "connect_seconds") {
                remote.limits.connectSeconds = Seconds(node, key);
            } else if (name == "transfer_seconds") {
                remote.limits.transferSeconds = Seconds(node, key);
            } else if (name == "text_bytes") {
                remote.limits.textBytes = static_cast<std::size_t>(Whole(node, key, 1, kMaxBytes));
            } else if (name == "image_bytes") {
                remote.limits.imageBytes = static_cast<std::size_t>(Whole(node, key, 1, kMaxBytes));
            } else if (name == "image_pixels") {
                remote.limits.imagePixels = Whole(node, key, 1, kMaxPixels);
            } else if (name == "redirects") {
                remote.limits.redirects = static_cast<int>(Whole(node, key, 0, 20));
            } else {
                Fail(node, key,
                     "unknown key (base, package, category, connect_seconds, transfer_seconds, text_bytes, "
                     "image_bytes, image_pixels and redirects are known)");
            }
        }
    }

    // `what` completes the message, as in "expected a font file in quotes". An empty text passes,
    // so a caller that cannot use one has to check for it.
    std::string Text(const toml::node& node, const std::string& key, const std::string& what) const {
        std::optional<std::string> text = node.value_exact<std::string>();
        if (!text) Fail(node, key, "expected " + what + " in quotes, got " + Describe(node));
        return *text;
    }
    AdManager::GameCategory Category(const toml::node& node, const std::string& key) const {
        std::string name = Text(node, key, "a game category");
        for (const auto& [known, category] : kCategories) {
            if (known == name) return category;
        }
        Fail(node, key,
             "expected Driving, Simulation, Action, Racing, Casual, Tapping, Match3 or Other, got " +
                 Describe(node));
    }
    // A whole number or a decimal one, 0 excluded: curl reads 0 as no limit at all.
    double Seconds(const toml::node& node, const std::string& key) const {
        // is_number admits both TOML number types, so 30 and 2.5 are equally good; value() turns
        // the whole number into a double.
        std::optional<double> value = node.is_number() ? node.value<double>() : std::nullopt;
        // TOML can spell nan and inf. Every comparison with nan is false, so without isfinite it
        // would slip past both bounds.
        if (!value || !std::isfinite(*value) || *value <= 0 || *value > kMaxSeconds) {
            Fail(node, key, "expected a number of seconds above 0 and at most 3600, got " + Describe(node));
        }
        return *value;
    }

    // Knob names are the services' own; they are checked when a run gives them to the service.
    // Tables keep their keys sorted, so the file's order comes back from where each knob was written.
    void Services(const toml::table& table, Config& config) const {
        // Each knob is paired with the position of its value until the sort is done; the position
        // is then dropped.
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
        // Positions compare by line, then by column. If [services.b] is written above
        // [services.a], the walk yields a's knobs first and the sort puts b's back in front; knobs
        // sharing a line in an inline table are ordered by column.
        std::stable_sort(knobs.begin(), knobs.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [position, knob] : knobs)
            config.knobs.push_back(std::move(knob));
    }

    // Reduces the four plain TOML types to one text form. Each value_exact matches only its own
    // type, so the text "5" and the number 5 both give 5, and true gives "true".
    std::string KnobText(const toml::node& node, const std::string& key) const {
        if (auto text = node.value_exact<std::string>()) return *text;
        if (auto flag = node.value_exact<bool>()) return *flag ? "true" : "false";
        if (auto whole = node.value_exact<int64_t>()) return std::to_string(*whole);
        if (auto number = node.value_exact<double>()) {
            char buffer[32];
            // to_chars ignores the locale and writes the shortest digits that read back as the
            // same double: 0.1 stays "0.1" and 2.0 becomes "2". The longest such form has 24
            // characters, so 32 are enough.
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *number);
            return std::string(buffer, end);
        }
        // Dates, lists and nested tables end up here.
        Fail(node, key, "expected a text, a number or true/false, got " + Describe(node));
    }

private:
    static constexpr int64_t kMaxBytes = 1LL << 30;
    static constexpr int64_t kMaxPixels = 16384LL * 16384;
    static constexpr double kMaxSeconds = 3600;

    std::string file_;
};

// Works byte by byte, so a UTF-8 letter becomes several escapes: a space gives %20 and é gives
// %C3%A9. Slashes stay as they are because they separate the folders, and '%' itself is escaped so
// that decoding restores the original path.
std::string PercentEncoded(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : path) {
        // Plain char may be signed; a byte above 127 would then be negative, which isalnum does
        // not allow and which would index outside kHex.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

}  // namespace

std::string EmbeddedRemoteBase() {
    // Joining the empty last part leaves a trailing slash, which RemoteBaseProblem demands of a
    // base address, and lexically_normal keeps it while folding away "." and "..". A relative
    // assets folder is resolved against the current directory at the time of the call.
    const std::filesystem::path remote =
        (std::filesystem::absolute(AssetsDir()) / "remote" / "").lexically_normal();
    return "file://" + PercentEncoded(remote.string());
}

// Returns the problem as text instead of throwing, empty when there is none, so that the caller
// can add its own context, as Remote does with the key and line.
std::string RemoteBaseProblem(std::string_view url) {
    // Read as the downloads will read it, so that nothing passes here that they refuse.
    if (std::string problem = http::AddressProblem(url); !problem.empty())
        return "expected an http:, https: or file: address (" + problem + ")";
    if (!url.ends_with('/')) return "expected an address ending in '/', the folder of allcomman.xml";
    return {};
}

Config LoadConfig(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::error_code error;
    // The error_code overload returns false for a missing path instead of throwing a filesystem
    // error, so the caller sees a ConfigError. It also turns away folders, which some systems let
    // a stream open.
    if (!std::filesystem::is_regular_file(file, error))
        throw ConfigError(name + ": cannot read the configuration file");
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // This has to come before parsing: a file that did not open leaves an empty text, which is
    // valid TOML and would pass as a configuration made of defaults.
    if (!in.is_open() || in.bad()) throw ConfigError(name + ": cannot read the configuration file");
    return ParseConfig(text, name);
}

Config ParseConfig(std::string_view text, const std::string& name) {
    toml::table root;
    try {
        root = toml::parse(text, name);
    } catch (const toml::parse_error& e) {
        // Translated so that callers have one exception type to catch, with the same file:line
        // opening that Reader::Fail gives.
        throw ConfigError(name + ":" + std::to_string(e.source().begin.line) + ": " +
                          std::string(e.description()));
    }

    Reader reader(name);
    Config config;
    // The table iterates in key order, not file order, so with several mistakes the one reported
    // first may not be the topmost: a bad "data" is reported before a bad "window" written above
    // it.
    for (auto&& [key, node] : root) {
        if (key == "data") {
            std::optional<std::string> data = node.value_exact<std::string>();
            // Text would let an empty string through, so the folder name has its own check here.
            if (!data || data->empty())
                reader.Fail(node, "data", "expected a folder name, got " + Describe(node));
            config.dataDir = *data;
        } else if (key == "headless") {
            reader.Headless(reader.Table(node, "headless"), config);
        } else if (key == "remote") {
            reader.Remote(reader.Table(node, "remote"), config.remote);
        } else if (key == "services") {
            reader.Services(reader.Table(node, "services"), config);
        } else if (key == "window") {
            reader.Window(reader.Table(node, "window"), config.window);
        } else {
            reader.Fail(node, std::string(key.str()),
                        "unknown key (data, headless, remote, services and window are known)");
        }
    }
    return config;
}
