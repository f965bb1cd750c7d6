/*
 * Checks the shipped mission pictures as a player meets them. The test walks the live selection
 * screen through every mission, notes the sprite each one shows and reads that PNG from the assets
 * folder. It then compares the pictures in pairs, reducing each to the mean colour of its sky and
 * measuring how far apart two skies are.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "SelectionFixture.h"
#include "frontend/LevelSelection.h"
#include "platform/desktop/PngFile.h"

namespace {

using selectiontest::Asset;

class MissionPicturesTest : public selectiontest::SelectionFixture {};

// The mean colour of a picture's top third: its sky.
std::array<double, 3> SkyOf(const engine::Texture& picture) {
    std::array<double, 3> sum{};
    // Rounds down, and the sum is later divided by this count, so a picture needs at least three
    // rows.
    const int rows = picture.height / 3;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // Four values per pixel, row after row; the loop below sums the first three and leaves
            // out the fourth.
            const size_t i = (static_cast<size_t>(y) * picture.width + x) * 4;
            for (size_t c = 0; c < 3; ++c)
                sum[c] += picture.pixels[i + c];
        }
    }
    for (double& c : sum)
        c /= static_cast<double>(rows) * picture.width;
    return sum;
}

double Distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// Pointing at each mission shows a picture of its own, under the sky of the
// theme it is played in: any two missions of one theme have skies nearer
// alike than any two of different themes.
TEST_F(MissionPicturesTest, EachMissionShowsItsOwnPictureUnderItsThemesSky) {
    Open("LevelSelection");
    LevelSelection* screen = world.Find("LevelSelection")->GetComponent<LevelSelection>();
    ASSERT_NE(screen, nullptr);
    std::vector<std::string> shown;
    std::vector<engine::Texture> pictures;
    for (int n = 1; n <= static_cast<int>(screen->LevelButtons.size()); ++n) {
        // DisplayLevel takes an index from 0, while SceneOf further down takes the mission number
        // from 1.
        screen->DisplayLevel(n - 1);
        Frames(1);
        shown.push_back(screen->levelImage->sprite);
        std::string problem;
        std::optional<engine::Texture> picture =
            desktop::ReadPng(Asset("sprites") / (shown.back() + ".png"), problem);
        ASSERT_TRUE(picture) << problem;
        pictures.push_back(*picture);
    }
    // Start values that the first pair of either kind replaces.
    double nearestApart = 1e9, farthestAlike = 0;
    for (size_t m = 0; m < pictures.size(); ++m) {
        for (size_t n = m + 1; n < pictures.size(); ++n) {
            EXPECT_NE(shown[m], shown[n]);
            // Catches one picture stored under two names, which the name check above lets through.
            EXPECT_NE(pictures[m].pixels, pictures[n].pixels) << shown[m] << " and " << shown[n];
            const double d = Distance(SkyOf(pictures[m]), SkyOf(pictures[n]));
            const bool alike = LevelSelection::SceneOf(static_cast<int>(m) + 1) ==
                               LevelSelection::SceneOf(static_cast<int>(n) + 1);
            if (alike) {
                farthestAlike = std::max(farthestAlike, d);
            } else {
                nearestApart = std::min(nearestApart, d);
            }
        }
    }
    // Compares the extremes over all pairs: if the farthest pair within a theme is 30 apart, every
    // pair across themes must be more than 30 apart.
    EXPECT_LT(farthestAlike, nearestApart);
}

}  // namespace
