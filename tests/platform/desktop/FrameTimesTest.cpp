/*
 * Feeds hand-picked frame times in milliseconds, flagged steady or pop-up, to a fresh collector
 * and checks the figures derived for each group and overall.
 */
#include <gtest/gtest.h>

#include "platform/desktop/FrameTimes.h"

namespace {

using desktop::FrameTimes;

TEST(FrameTimesTest, SteadyAndPopUpFramesAreSummedUpApartAndTheFirstIsLeftOutOfTheWorst) {
    FrameTimes times;
    times.Add(120, false);  // the first, waiting for the driver
    for (double ms : {4.0, 5.0, 6.0, 40.0})
        times.Add(ms, false);
    for (double ms : {9.0, 8.0, 10.0})
        times.Add(ms, true);
    EXPECT_EQ(times.frames(), 8u);
    const FrameTimes::Summary steady = times.steady(), popUp = times.popUp();
    EXPECT_EQ(steady.frames, 5u);
    EXPECT_DOUBLE_EQ(steady.median, 6);
    EXPECT_DOUBLE_EQ(steady.worst, 120);
    EXPECT_EQ(popUp.frames, 3u);
    EXPECT_DOUBLE_EQ(popUp.median, 9);
    EXPECT_DOUBLE_EQ(popUp.worst, 10);
    // Sorted together: 4, 5, 6, 8, 9, 10, 40, 120, so the middle two give (8 + 9) / 2.
    EXPECT_DOUBLE_EQ(times.all().median, 8.5);
    EXPECT_DOUBLE_EQ(times.worstAfterFirst(), 40);
    // Only the 40 counts: the opening 120 is left out here too, though steady().worst keeps it.
    EXPECT_EQ(times.longerThan(FrameTimes::kHitch), 1u);
    // The line that make bench-window reads.
    EXPECT_EQ(
        times.Line(),
        "steady frames 5, median 6.00 ms, worst 120.00 ms; pop-up frames 3, median 9.00 ms, worst 10.00 ms; "
        "worst after the first 40.00 ms, 1 over 33 ms; all frames median 8.50 ms");
}

TEST(FrameTimesTest, AnEvenCountTakesTheMeanOfTheMiddleTwo) {
    FrameTimes times;
    // Out of order on purpose: unsorted, the middle two would give 3.
    for (double ms : {1.0, 4.0, 2.0, 3.0})
        times.Add(ms, false);
    EXPECT_DOUBLE_EQ(times.steady().median, 2.5);
    // A group without frames reports zeros.
    EXPECT_EQ(times.popUp().frames, 0u);
    EXPECT_DOUBLE_EQ(times.popUp().median, 0);
}

}  // namespace
