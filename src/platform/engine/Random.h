#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The game's one source of chance. Seeded once per run, so that the same
// script and seed give the same run on every compiler and standard library:
// the generator's sequence is fixed to the bit by the language, and the draws
// over it are our own arithmetic, since the standard library's distributions
// may differ from one library to the next. Two draws in one expression come in
// an order the language leaves open: draw each into its own variable.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) : engine_(seed) {}

    void Seed(std::uint32_t seed) { engine_.seed(seed); }
    // Whole number in [min, max), as the game's "random range" of integers;
    // min when the range is empty. Every value is equally likely.
    int Range(int min, int max);
    // Decimal in [min, max], one of 2^24 evenly spaced values; min when max <= min.
    float Range(float min, float max);
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::uint32_t Next() { return static_cast<std::uint32_t>(engine_()); }

    std::mt19937 engine_;
};

}  // namespace engine
