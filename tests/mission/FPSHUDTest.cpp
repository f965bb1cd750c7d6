/*
 * Checks the frame rate counter by stepping a world with chosen frame times and reading the label
 * it writes. Counter puts a Text on the object before the counter itself. The tests then look at
 * the averaged text and its colour, at the first instance outliving a scene load, and at the
 * counter switching itself off when its object has no Text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MissionFixture.h"
#include "mission/FPSHUD.h"

namespace missiontest {
namespace {

class FPSHUDTest : public MissionTest {
protected:
    FPSHUD& Counter() {
        engine::GameObject& object = world.CreateObject("FPS");
        object.AddComponent<engine::Text>();
        return object.AddComponent<FPSHUD>();
    }
};

TEST_F(FPSHUDTest, ShowsTheWindowsAverageAndKeepsGrowingTheWindowBelowThirty) {
    engine::Text& label = *Counter().gameObject().GetComponent<engine::Text>();
    const engine::Color green{0, 1, 0, 1};
    struct Row {
        int frames;
        float seconds;
        const char* text;
        engine::Color color;
    };
    // Each row continues from the state the row before it left, so their order matters. Eleven
    // frames give (8 x 16 + 3 x 64) / 11 = 29.09; one more gives 384 / 12 = 32, which is above 30
    // and closes the window.
    const Row rows[] = {
        {31, kStep, "", engine::Color::White()},  // half a second not yet over
        {1, kStep, "64.00 FPS", green},           // the window closes and starts over
        {8, 1.0f / 16, "16.00 FPS", engine::Color::White()},
        {1, kStep, "21.33 FPS", engine::Color::White()},  // (8 x 16 + 64) / 9, re-shown each frame
        {2, kStep, "29.09 FPS", engine::Color::White()},
        {1, kStep, "32.00 FPS", green},  // back above 30: a new window
        {31, kStep, "32.00 FPS", green},
        {1, kStep, "64.00 FPS", green},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        Frames(row.frames, row.seconds);
        EXPECT_EQ(label.text, row.text);
        EXPECT_EQ(label.color, row.color);
    }
}

TEST_F(FPSHUDTest, SurvivesSceneChangesAndASecondOneDestroysItself) {
    // Weak pointers, so that recording the two objects does not keep either alive.
    std::vector<std::weak_ptr<void>> built;
    world.RegisterScene("Counted", 9,
                        [&](engine::World&) { built.push_back(Counter().gameObject().Lifetime()); });
    world.LoadScene("Counted");
    Frames(1);
    FPSHUD* first = FPSHUD::instance;
    ASSERT_NE(first, nullptr);
    world.LoadScene("Counted");
    Frames(2);
    ASSERT_EQ(built.size(), 2u);
    EXPECT_FALSE(built[0].expired());
    EXPECT_TRUE(built[1].expired());
    EXPECT_EQ(FPSHUD::instance, first);
}

TEST_F(FPSHUDTest, WithoutATextItSaysSoAndStops) {
    FPSHUD& counter = world.CreateObject("Bare").AddComponent<FPSHUD>();
    // Forty steps are 0.625 s, longer than the half-second window, so a running counter would have
    // frames of a second window by now.
    Frames(40);
    EXPECT_TRUE(log.Contains("FPSHUD: Bare needs a Text on its own object"));
    EXPECT_FALSE(counter.enabled());
    EXPECT_EQ(counter.frames, 0);
}

}  // namespace
}  // namespace missiontest
