/*
 * Fixes the behaviour of the seeded random source from two sides: exact recorded values for given
 * seeds, and statistical checks that draws stay in range and spread evenly. Whole and decimal
 * draws advance the same generator, so the order and number of calls decide what comes next.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

#include "platform/engine/Random.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The draws are the game's own arithmetic over a generator the language fixes
// to the bit, so these figures hold on every compiler and standard library. A
// change here changes every seeded run of the game.
TEST(RandomTest, ASeedGivesTheRecordedDraws) {
    engine::Random one(1);
    std::vector<int> whole;
    for (int i = 0; i < 6; ++i)
        whole.push_back(one.Range(0, 100));
    EXPECT_THAT(whole, ElementsAre(45, 39, 24, 68, 63, 13));

    engine::Random again(1);
    std::vector<float> decimals;
    for (int i = 0; i < 4; ++i)
        decimals.push_back(again.Range(-1.0f, 1.0f));
    EXPECT_THAT(decimals, ElementsAre(-0.16595596075057983f, 0.994369626045227f, 0.44064903259277344f,
                                      0.8651148080825806f));

    // Whole and decimal draws are mixed on purpose, as each kind must leave the generator where
    // the other expects it. The whole numbers run from -5 to 4 and fit a float exactly.
    engine::Random mixed(42);
    std::vector<float> drawn;
    for (int i = 0; i < 6; ++i)
        drawn.push_back(static_cast<float>(mixed.Range(-5, 5)));
    for (int i = 0; i < 3; ++i)
        drawn.push_back(mixed.Range(0.0f, 10.0f));
    EXPECT_THAT(
        drawn, ElementsAre(-3, 2, 1, -1, 1, 0, 5.9865851402282715f, 5.968502044677734f, 1.5601862668991089f));

    // INT_MAX - INT_MIN does not fit in an int, so this range breaks any width computed in plain
    // int arithmetic.
    engine::Random wide(7);
    std::vector<int> full;
    for (int i = 0; i < 3; ++i)
        full.push_back(wide.Range(INT_MIN, INT_MAX));
    EXPECT_THAT(full, ElementsAre(-1819742033, -1171069756, 1202242073));
}

TEST(RandomTest, SeedingAgainReplaysTheDraws) {
    engine::Random random(9);
    std::array<int, 5> first{};
    for (int& value : first)
        value = random.Range(0, 1000);
    // A draw of the other kind moves the generator on, and seeding must discard that too.
    random.Range(0.0f, 1.0f);
    random.Seed(9);
    std::array<int, 5> second{};
    for (int& value : second)
        value = random.Range(0, 1000);
    EXPECT_THAT(second, ElementsAreArray(first));
}

// After two empty ranges the next draw must equal the first one of a fresh generator with the same
// seed, which shows that neither call used up a draw.
TEST(RandomTest, AnEmptyRangeGivesItsLowEndAndSpendsNoDraw) {
    struct Case {
        const char* what;
        int min, max;
    };
    for (const Case& c : {Case{"equal ends", 4, 4}, Case{"reversed ends", 9, 2}}) {
        SCOPED_TRACE(c.what);
        engine::Random random(3), fresh(3);
        EXPECT_EQ(random.Range(c.min, c.max), c.min);
        EXPECT_EQ(random.Range(static_cast<float>(c.min), static_cast<float>(c.max)), c.min);
        EXPECT_EQ(random.Range(0, 1000), fresh.Range(0, 1000));
    }
}

TEST(RandomTest, WholeNumbersComeUpEvenlyWithinTheRange) {
    engine::Random random(5);
    std::array<int, 6> counts{};
    constexpr int kDraws = 60000;
    for (int i = 0; i < kDraws; ++i) {
        int value = random.Range(-3, 3);
        // The upper end is excluded for whole numbers. These asserts also guard the index below,
        // which maps -3 to 2 onto 0 to 5.
        ASSERT_GE(value, -3);
        ASSERT_LT(value, 3);
        ++counts[value + 3];
    }
    // About 10000 hits per value, give or take 1000.
    for (int count : counts)
        EXPECT_NEAR(count, kDraws / 6, kDraws / 60);
}

TEST(RandomTest, DecimalsStayWithinTheirEndsAndSpreadOverThem) {
    engine::Random random(11);
    std::array<int, 4> quarters{};
    constexpr int kDraws = 40000;
    for (int i = 0; i < kDraws; ++i) {
        float value = random.Range(-0.5f, 1.5f);
        ASSERT_GE(value, -0.5f);
        ASSERT_LE(value, 1.5f);
        // Each quarter is 0.5 wide: 0.25 gives (0.25 + 0.5) * 2 = 1.5, quarter 1. The upper end
        // 1.5 may be drawn and would give 4, so it is held at 3.
        ++quarters[std::min(static_cast<int>((value + 0.5f) * 2), 3)];
    }
    for (int count : quarters)
        EXPECT_NEAR(count, kDraws / 4, kDraws / 40);
}

}  // namespace
}  // namespace enginetest
