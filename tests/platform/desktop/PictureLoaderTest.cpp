/*
 * Checks that the loader hands out each PNG of a folder once, whether it is asked for by name or
 * collected as it becomes ready. The test writes pictures whose width matches their name, takes
 * one directly, then drains the rest until the loader is done and compares the names it received.
 * Pictures that fail to decode, or are not there, still come back, with a reason in place of the
 * picture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "TempFolder.h"
#include "platform/desktop/PictureLoader.h"
#include "platform/desktop/PngFile.h"

namespace {

using desktop::PictureLoader;
using testsupport::TempFolder;

// Pictures named by their width: "w3" is 3 x 2 pixels.
void WritePicture(const TempFolder& folder, int width) {
    engine::Texture picture;
    picture.width = width;
    picture.height = 2;
    picture.pixels.assign(static_cast<size_t>(width) * 2 * 4, 200);
    std::string problem;
    // A failed assertion leaves only this helper; the test that called it goes on.
    ASSERT_TRUE(desktop::WritePng(folder / ("w" + std::to_string(width) + ".png"), picture, problem))
        << problem;
}

TEST(PictureLoaderTest, EveryPictureOfTheFolderIsGivenOutOnceAskedForOrDecodedAhead) {
    TempFolder folder("picture-loader");
    for (int width : {1, 2, 3, 4, 5})
        WritePicture(folder, width);
    std::ofstream(folder / "w9.png") << "not a picture";
    std::ofstream(folder / "notes.txt") << "not one of them";

    PictureLoader loader(folder.path());
    // Asked for by name before anything is drained, so this picture must not appear again in the
    // loop below.
    const PictureLoader::Decoded asked = loader.Take("w4");
    ASSERT_TRUE(asked.picture) << asked.problem;
    EXPECT_EQ(asked.picture->width, 4);
    EXPECT_EQ(asked.picture->pixels.size(), 4u * 2 * 4);

    // Starts with the name already taken, so that a second w4 fails the insert just as any other
    // repeat does.
    std::set<std::string> given{asked.name};
    std::string broken;
    // Ends only when the loader says it is done, and the undecodable w9 must count towards that or
    // the loop would not end.
    while (!loader.done()) {
        for (PictureLoader::Decoded& decoded : loader.TakeReady(2)) {
            EXPECT_TRUE(given.insert(decoded.name).second) << decoded.name << " given twice";
            if (decoded.picture) {
                EXPECT_EQ("w" + std::to_string(decoded.picture->width), decoded.name);
            } else {
                broken = decoded.name;
                EXPECT_FALSE(decoded.problem.empty());
            }
        }
    }
    // w9 is here because a broken picture is still reported, while notes.txt is not, being no PNG
    // by its name.
    EXPECT_EQ(given, (std::set<std::string>{"w1", "w2", "w3", "w4", "w5", "w9"}));
    EXPECT_EQ(broken, "w9");
}

TEST(PictureLoaderTest, APictureNotInTheFolderComesWithTheReason) {
    TempFolder folder("picture-loader-missing");
    PictureLoader loader(folder.path());
    const PictureLoader::Decoded missing = loader.Take("absent");
    EXPECT_EQ(missing.name, "absent");
    EXPECT_FALSE(missing.picture);
    EXPECT_NE(missing.problem.find("absent.png"), std::string::npos) << missing.problem;
}

}  // namespace
