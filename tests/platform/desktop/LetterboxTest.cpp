/*
 * Fits the 1280 by 720 canvas into windows of several shapes and checks the way between window
 * pixels and canvas points. Window pixels count down from the top left, canvas points have their
 * origin in the centre with y upward, and screen points start at the bottom left.
 */
#include <gtest/gtest.h>

#include "platform/desktop/Letterbox.h"

namespace {

using desktop::Letterbox;
using engine::Vec2;

struct Fit {
    const char* name;
    int windowWidth, windowHeight;
    int x, y, width, height;  // the canvas in the window
};

class LetterboxFit : public ::testing::TestWithParam<Fit> {};

TEST_P(LetterboxFit, KeepsTheCanvasShapeCentredAndMapsItsCornersBack) {
    const Fit& f = GetParam();
    // The smaller of the two scales wins and the rest is split into equal bars. For 640 x 480 the
    // scales are 0.5 and 0.67, so the canvas becomes 640 x 360 with (480 - 360) / 2 = 60 pixels
    // above it.
    const Letterbox box = Letterbox::Fit(f.windowWidth, f.windowHeight);
    EXPECT_EQ(box.x, f.x);
    EXPECT_EQ(box.y, f.y);
    EXPECT_EQ(box.width, f.width);
    EXPECT_EQ(box.height, f.height);

    const auto left = static_cast<float>(f.x), top = static_cast<float>(f.y);
    const Vec2 topLeft = box.ToCanvas({left, top});
    EXPECT_NEAR(topLeft.x, -640, 0.01);
    EXPECT_NEAR(topLeft.y, 360, 0.01);
    const Vec2 centre =
        box.ToCanvas({left + static_cast<float>(f.width) / 2, top + static_cast<float>(f.height) / 2});
    EXPECT_NEAR(centre.x, 0, 0.01);
    EXPECT_NEAR(centre.y, 0, 0.01);
    const Vec2 bottomLeft = box.ToScreen({left, top + static_cast<float>(f.height)});
    EXPECT_NEAR(bottomLeft.x, 0, 0.01);
    EXPECT_NEAR(bottomLeft.y, 0, 0.01);
    // The left edge belongs to the canvas; one pixel further left is already the bar or outside
    // the window.
    EXPECT_FALSE(box.Contains({left - 1, top}));
    EXPECT_TRUE(box.Contains({left, top}));
}

INSTANTIATE_TEST_SUITE_P(Windows, LetterboxFit,
                         ::testing::Values(Fit{"SameSize", 1280, 720, 0, 0, 1280, 720},
                                           Fit{"FullHd", 1920, 1080, 0, 0, 1920, 1080},
                                           Fit{"Square", 1280, 1280, 0, 280, 1280, 720},
                                           Fit{"Wide", 2000, 720, 360, 0, 1280, 720},
                                           Fit{"Small", 640, 480, 0, 60, 640, 360}),
                         [](const ::testing::TestParamInfo<Fit>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
