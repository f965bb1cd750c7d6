/*
 * Checks LoadServiceContent, which reads the leaderboard id, the achievement ids and the levels
 * that unlock them. One test loads the shipped services.toml; the other writes one faulty file
 * after another and looks for the file, the field and the problem in the ContentError.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "scenes/Content.h"
#include "scenes/ServiceContent.h"

namespace {

// Only the form of the ids and the number of levels are checked here. A wrong number of ids or a
// repeated one makes the loader throw, as the cases below show, so a normal return covers those.
TEST(ServiceContent, ShippedFileHoldsTenDistinctIdsAndAtMostTenLevels) {
    const ServiceContent content =
        LoadServiceContent(std::filesystem::path(COMMANDO_ASSETS_DIR) / "services.toml");
    // regex_match must fit the whole string, so an id of 19 characters fails as well.
    const std::regex form("[A-Za-z0-9_-]{18}");
    EXPECT_TRUE(std::regex_match(content.ids.leaderboard, form));
    for (const std::string& id : content.ids.achievements)
        EXPECT_TRUE(std::regex_match(id, form)) << id;
    EXPECT_LE(content.achievementLevels.size(), 10u);
    EXPECT_FALSE(content.achievementLevels.empty());
}

class ServiceContentBroken : public ::testing::Test {
protected:
    // Every call overwrites the same file. The temporary stream closes at the end of its
    // statement, before the path is handed back for loading.
    std::filesystem::path Write(const std::string& text) {
        const std::filesystem::path file = folder_ / "services.toml";
        std::ofstream(file) << text;
        return file;
    }

private:
    const testsupport::TempFolder folder_{"service-content"};
};

// `count` well-formed ids, "AchievementNumb001" onwards, the first replaced by `first` when given.
std::string Achievements(int count, const std::string& first = "") {
    std::string list = "achievements = [";
    for (int i = 1; i <= count; ++i) {
        std::string digits = std::to_string(i);
        // "AchievementNumb" has 15 characters and the padded number 3, which makes the 18 an id
        // needs. This holds for counts up to 999.
        std::string id = i == 1 && !first.empty()
                             ? first
                             : "AchievementNumb" + std::string(3 - digits.size(), '0') + digits;
        list += (i > 1 ? ", \"" : "\"") + id + "\"";
    }
    // The newline lets the caller append the next key directly.
    return list + "]\n";
}

TEST_F(ServiceContentBroken, MessagesNameTheFileTheFieldAndTheProblem) {
    const std::string board = "leaderboard = \"LeaderboardNumber1\"\n";
    const std::string levels = "achievement_levels = [1, 2]\n";
    struct Case {
        std::string text, field, problem;
    };
    // "AchievementNumb+01" has the right length, so it is the plus sign that is refused. Putting
    // "AchievementNumb002" first makes the second id the repeat, hence achievements[1]. Level 0 is
    // refused where 1 is accepted. The unfinished array is a syntax error, reported by line
    // instead of by field.
    const std::vector<Case> cases = {
        {Achievements(10) + levels, "leaderboard", "missing"},
        {"leaderboard = \"short\"\n" + Achievements(10) + levels, "leaderboard", "is not 18 letters"},
        {board + Achievements(9) + levels, "achievements", "must list 10 ids, not 9"},
        {board + Achievements(10, "AchievementNumb+01") + levels, "achievements[0]", "is not 18 letters"},
        {board + Achievements(10, "AchievementNumb002") + levels, "achievements[1]", "listed twice"},
        {board + Achievements(10) + "achievement_levels = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11]\n",
         "achievement_levels", "lists 11 levels for 10 achievements"},
        {board + Achievements(10) + "achievement_levels = [1, 0]\n", "achievement_levels[1]",
         "mission number"},
        {board + Achievements(10) + "achievement_levels = [\"one\"]\n", "achievement_levels[0]",
         "whole number"},
        {board + Achievements(10) + "achievement_levels = [1,\n", "line", ""},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file = Write(c.text);
        try {
            LoadServiceContent(file);
            // Does not end the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ContentError& e) {
            const std::string message = e.what();
            // Searches for parts of the message, so the loader may word the rest freely, but the
            // field must directly follow the file name.
            EXPECT_NE(message.find(file.string() + ": " + c.field), std::string::npos) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
    }
}

}  // namespace
