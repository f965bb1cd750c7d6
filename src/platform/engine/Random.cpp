#include "platform/engine/Random.h"

#include <algorithm>

namespace engine {

// Draws past the last whole multiple of the span are drawn again: they would
// make the low end of the range likelier than the rest.
int Random::Range(int min, int max) {
    if (max <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    const std::uint64_t values = std::uint64_t{1} << 32;
    const std::uint64_t limit = values - values % span;
    std::uint64_t draw = Next();
    while (draw >= limit)
        draw = Next();
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

// The top 24 bits, a float's whole precision, over 2^24 - 1: both ends can come up.
float Random::Range(float min, float max) {
    if (max <= min) return min;
    constexpr float kSteps = 16777215.0f;
    const float unit = static_cast<float>(Next() >> 8) / kSteps;
    return std::min(min + (max - min) * unit, max);
}

}  // namespace engine
