// The game's own configuration reader on any text: a broken one is a
// ConfigError naming the file and the line, never anything worse.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/Config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        ParseConfig(std::string_view(reinterpret_cast<const char*>(data), size), "commando.toml");
    } catch (const ConfigError&) {
    }
    return 0;
}
