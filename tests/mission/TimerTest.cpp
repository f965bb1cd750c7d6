/*
 * Runs a countdown that writes the time left as minutes and seconds into a text on the same
 * object. SetUp runs one frame before a test calls startTimer, which writes the text at once;
 * after that the text follows game time until the timer stops itself.
 */
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "mission/Timer.h"

namespace missiontest {
namespace {

class TimerTest : public MissionTest {
protected:
    void SetUp() override {
        engine::GameObject& object = world.CreateObject("Timer");
        timer = &object.AddComponent<Timer>();
        timer->text = &object.AddComponent<engine::Text>();
        Frames(1);
    }
    Timer* timer = nullptr;
};

TEST_F(TimerTest, ShowsMinutesAndSecondsAtOnce) {
    struct Row {
        float from;
        const char* text;
    };
    // Fractions are cut off, not rounded: 119.99 shows 1:59 and 0.5 already shows 0:00.
    for (const Row& row : {Row{125, "2:05"}, Row{61, "1:01"}, Row{119.99f, "1:59"}, Row{0.5f, "0:00"}}) {
        SCOPED_TRACE(row.text);
        timer->startTimer(row.from);
        EXPECT_FALSE(timer->stop);
        EXPECT_EQ(timer->text->text, row.text);
    }
}

TEST_F(TimerTest, CountsDownOnGameTimeAndLeavesTheLastTextWhenItRunsOut) {
    timer->startTimer(125);
    Advance(64);
    EXPECT_EQ(timer->text->text, "1:01");
    EXPECT_NEAR(timer->timeLeft, 61, 0.05f);

    Advance(61.5);
    EXPECT_TRUE(timer->stop);
    EXPECT_EQ(timer->minutes, 0);
    EXPECT_EQ(timer->seconds, 0);
    EXPECT_EQ(timer->text->text, "0:00");
    // Blanked so that a write by the stopped timer would show up after the next second.
    timer->text->text = "";
    Advance(1);
    EXPECT_EQ(timer->text->text, "");
}

}  // namespace
}  // namespace missiontest
