#include <gtest/gtest.h>

#include <string>

#include "FrontendFixture.h"
#include "frontend/Loading.h"
#include "scenes/LoadingScene.h"

namespace fronttest {
namespace {

// The loading screen and two scenes it can bring up, each marked by an object of its own.
class LoadingTest : public FrontendFixture {
protected:
    LoadingTest() {
        world.RegisterScene("Menu", 1, [](engine::World& w) { w.CreateObject("MenuMarker"); });
        world.RegisterScene("Loading", 4, BuildLoadingScene);
        world.RegisterScene("Theme2", 6, [](engine::World& w) { w.CreateObject("Theme2Marker"); });
    }
    engine::Image& Bar() { return *Object("Canvas/LoadingTrack/LoadingBar").GetComponent<engine::Image>(); }
};

// 0.125, 0.375 and 0.875 are exact in binary, so they are true ties: 12.5 goes down to 12, while
// 37.5 and 87.5 go up to 38 and 88. 0.126 is past the tie and gives 13.
TEST(LoadingTextTest, WholePercentWithHalvesGoingToTheEvenNeighbour) {
    struct Row {
        float progress;
        const char* text;
    };
    for (const Row& row : {Row{0, "0%"}, Row{0.9f, "90%"}, Row{0.125f, "12%"}, Row{0.375f, "38%"},
                           Row{0.875f, "88%"}, Row{0.126f, "13%"}, Row{1, "100%"}}) {
        EXPECT_EQ(Loading::ProgressText(row.progress), row.text) << row.progress;
    }
}

TEST_F(LoadingTest, ShowsTheLoadsProgressFrameByFrame) {
    struct Row {
        int loadFrames;  // frames the engine takes for a load
        int frames;      // frames run after the screen opened
        const char* text;
        float fill;
    };
    for (const Row& row : {Row{8, 1, "12%", 0.125f}, Row{10, 9, "90%", 0.9f}}) {
        SCOPED_TRACE(row.text);
        world.asyncLoadFrames = row.loadFrames;
        Loading::LevelToLoad(world) = "Theme2";
        Open("Loading");
        // The frame run by opening does not count towards the load; progress starts with the next
        // one.
        EXPECT_EQ(TextOf("Canvas/LoadingText"), "0%");
        Frames(row.frames);
        // One frame of eight is 0.125, shown as 12%, and nine of ten is 0.9. The bar keeps the
        // unrounded value.
        EXPECT_EQ(TextOf("Canvas/LoadingText"), row.text);
        EXPECT_FLOAT_EQ(Bar().fillAmount, row.fill);
        EXPECT_EQ(Scene(), "Loading");
        // Runs just the frames that are left, so the switch must come no later than the configured
        // count.
        Frames(row.loadFrames - row.frames);
        EXPECT_EQ(Scene(), "Theme2");
    }
}

TEST_F(LoadingTest, TheNamedSceneReplacesTheScreenWithTheMusicMuted) {
    AddAudio();
    Loading::LevelToLoad(world) = "Theme2";
    Open("Loading");
    EXPECT_TRUE(Music().mute);
    EXPECT_TRUE(Music().isPlaying());
    Frames(world.asyncLoadFrames);
    EXPECT_EQ(Scene(), "Theme2");
    EXPECT_NE(world.Find("Theme2Marker"), nullptr);
    EXPECT_EQ(Loading::LevelToLoad(world), "Theme2");  // kept for the run
}

// Theme9 is never registered. The error is logged as soon as the screen opens, and the menu then
// arrives within the normal load time.
TEST_F(LoadingTest, ASceneTheBuildLacksIsLoggedAndTheMenuLoadsInstead) {
    Loading::LevelToLoad(world) = "Theme9";
    Open("Loading");
    EXPECT_TRUE(log.Contains("Loading: no scene named 'Theme9'"));
    Frames(world.asyncLoadFrames);
    EXPECT_EQ(Scene(), "Menu");
}

// A run starts with the menu as the loading screen's target.
TEST_F(LoadingTest, WithoutANameTheMenuLoads) {
    Open("Loading");
    Frames(world.asyncLoadFrames);
    EXPECT_EQ(Scene(), "Menu");
    EXPECT_NE(world.Find("MenuMarker"), nullptr);
}

// Like every screen's, a field its scene left unset is an error, and the load still runs.
TEST_F(LoadingTest, AScreenWithoutItsBarOrTextSaysSoAsAnError) {
    world.RegisterScene("BareLoading", 2,
                        [](engine::World& w) { w.CreateObject("Loading").AddComponent<Loading>(); });
    Loading::LevelToLoad(world) = "Theme2";
    Open("BareLoading");
    EXPECT_TRUE(log.Contains("error: Loading: LoadingBar is not set in the scene"));
    EXPECT_TRUE(log.Contains("error: Loading: loadingText is not set in the scene"));
    Frames(world.asyncLoadFrames);
    EXPECT_EQ(Scene(), "Theme2");
}

}  // namespace
}  // namespace fronttest
