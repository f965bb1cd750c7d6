/*
 * Turns the assets folder's path into the file: address of the shipped configuration, escaping the
 * characters that are not kept as they are.
 */
#include "ads/RemoteSettings.h"

#include <cctype>
#include <string_view>

namespace {

std::string PercentEncoded(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : path) {
        // std::isalnum is undefined for negative values, which a plain char can hold for bytes
        // above 127.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            // High four bits first, then the low four: a space, 0x20, becomes %20. The slash is
            // kept above so the folders stay separate.
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

}  // namespace

std::string EmbeddedRemoteBase() {
    return "file://" + PercentEncoded(COMMANDO_ASSETS_DIR) + "/remote/";
}
