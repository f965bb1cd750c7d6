/*
 * Checks that LoadLevels reads the shipped levels.toml with twenty missions, and that spoiled text
 * makes it throw a ContentError that says where and why. Each Broken row is written to a
 * levels.toml in a temporary folder, loaded with the row's mission count, and the error text is
 * searched for the file's path and the row's fragment.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "CaseName.h"
#include "TempFolder.h"
#include "scenes/LevelContent.h"

namespace {

std::filesystem::path Asset(const char* name) {
    return std::filesystem::path(COMMANDO_ASSETS_DIR) / name;
}

TEST(LevelContentTest, ShippedFileDescribesEveryMission) {
    LevelContent levels = LoadLevels(Asset("levels.toml"), 20);
    // Stops the test on a wrong count, since the lines below index entries 0, 18 and 19.
    ASSERT_EQ(levels.missions.size(), 20u);
    EXPECT_EQ(levels.missions[0].picture, "mission-01");
    EXPECT_NE(levels.missions[19].description, levels.missions[18].description);
}

struct Broken {
    std::string text;
    // The count handed to LoadLevels; kOne lists one mission, so asking for 2 gives "must list 2
    // missions, lists 1".
    int missions;
    std::string message;  // a fragment of the error
};

class BrokenLevelContentTest : public ::testing::TestWithParam<Broken> {
protected:
    std::filesystem::path Write(const std::string& text) {
        const std::filesystem::path file = folder_ / "levels.toml";
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // LoadLevels opens the file.
        std::ofstream(file) << text;
        return file;
    }

private:
    const testsupport::TempFolder folder_{"levels"};
};

TEST_P(BrokenLevelContentTest, MessageNamesTheFileTheFieldAndTheProblem) {
    const std::filesystem::path file = Write(GetParam().text);
    try {
        LoadLevels(file, GetParam().missions);
        // Reached only when nothing was thrown; an exception of another type skips the catch and
        // gtest fails the test.
        FAIL() << "loaded";
    } catch (const ContentError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(file.string()), std::string::npos) << what;
        EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
    }
}

const std::string kOne = "[[missions]]\npicture = \"a\"\ndescription = \"b\"\n";

// Test names come from the message, and gtest refuses duplicates, so each row needs its own
// fragment. The 301 letters are one over the limit of 300.
INSTANTIATE_TEST_SUITE_P(
    LevelContent, BrokenLevelContentTest,
    ::testing::Values(Broken{"", 1, "missions: missing"},
                      Broken{"missions = 3\n", 1, "missions (line 1): must be a list"},
                      Broken{kOne, 2, "must list 2 missions, lists 1"},
                      Broken{"missions = [1]\n", 1, "missions[0] (line 1): must be a table"},
                      Broken{"[[missions]]\ndescription = \"b\"\n", 1, "missions[0].picture: missing"},
                      Broken{"[[missions]]\npicture = 4\ndescription = \"b\"\n", 1,
                             "missions[0].picture (line 2): must be a text"},
                      Broken{"[[missions]]\npicture = \"a\"\ndescription = \"\"\n", 1,
                             "missions[0].description (line 3): must not be empty"},
                      Broken{
                          "[[missions]]\npicture = \"a\"\ndescription = \"" + std::string(301, 'x') + "\"\n",
                          1, "must be at most 300 characters"},
                      Broken{"[[missions]\n", 1, "line 1"}),
    [](const ::testing::TestParamInfo<Broken>& info) { return testsupport::CaseName(info.param.message); });

}  // namespace
