// The headless driver's script reader on any text: every line becomes a
// command or an error naming it, and the reading stops at its limits.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <variant>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::variant<std::string, script::Error> text = script::Read(in);
    if (const std::string* read = std::get_if<std::string>(&text)) script::Parse(*read);
    return 0;
}
