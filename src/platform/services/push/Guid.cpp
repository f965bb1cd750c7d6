/*
 * Checks that a text is exactly five hexadecimal groups joined by dashes, 36 characters in all, in
 * either letter case.
 */
#include "platform/services/push/Guid.h"

#include <cctype>
#include <cstddef>

namespace push {

bool IsGuid(std::string_view text) {
    constexpr size_t kGroups[] = {8, 4, 4, 4, 12};
    size_t at = 0;
    for (size_t g = 0; g < 5; ++g) {
        if (g > 0 && (at >= text.size() || text[at++] != '-')) return false;
        for (size_t i = 0; i < kGroups[g]; ++i, ++at) {
            // isxdigit is undefined for negative values, hence the cast.
            if (at >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[at]))) return false;
        }
    }
    return at == text.size();
}

}  // namespace push
