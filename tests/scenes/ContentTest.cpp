/*
 * Checks the TOML content loaders from both sides: shipped files must load with sensible values,
 * and spoiled texts must be refused with a ContentError. A refusal test calls the loader inside a
 * try block, records a failure if it returns, and searches the caught message for the field and
 * the problem, usually for the file too. Small hand-written texts exercise single loaders, while
 * the last suite spoils a copy of the shipped files and goes through LoadContent.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TempFolder.h"
#include "scenes/Content.h"
#include "scenes/ContentCorruptions.h"
#include "scenes/Scenes.h"

namespace {

// Enemies required per mission, with mission n at index n - 1: mission 1 needs 1 and mission 20
// needs 13. The numbers do not rise steadily (mission 5 needs 9, mission 6 only 7), and the length
// also sets how many rewards are expected.
const std::vector<int> kTargets = {1, 2, 4, 6, 9, 7, 8, 11, 9, 12, 8, 4, 6, 9, 7, 8, 11, 9, 12, 13};

std::filesystem::path Asset(const char* name) {
    // The folder is a macro that the build must define, or this file does not compile.
    return std::filesystem::path(COMMANDO_ASSETS_DIR) / name;
}

TEST(ContentTest, ShippedWeaponsLoadWithFreeFirstWeapons) {
    WeaponContent w = LoadWeapons(Asset("weapons.toml"));
    EXPECT_EQ(w.primary.size(), 6u);
    EXPECT_EQ(w.secondary.size(), 3u);
    EXPECT_EQ(w.melee.size(), 3u);
    EXPECT_EQ(w.primary[0].price, 0);
    EXPECT_GT(w.melee[0].swingDelay, 0);
    EXPECT_GT(w.grenade.count, 0);
}

TEST(ContentTest, ShippedMissionsHoldTheirTargetsAndGetHarder) {
    MissionContent m = LoadMissions(Asset("missions.toml"), kTargets);
    // Stops here on a wrong count, because the loop indexes kTargets by mission and the last
    // checks read missions[19].
    ASSERT_EQ(m.missions.size(), 20u);
    for (size_t i = 0; i < m.missions.size(); ++i) {
        EXPECT_GE(static_cast<int>(m.missions[i].enemies.size()), kTargets[i]) << "mission " << i + 1;
        // The index is zero-based, so i >= 2 means that the third mission and all later ones have
        // a station.
        EXPECT_EQ(m.missions[i].hasStation, i >= 2) << "mission " << i + 1;
    }
    // Only the first and last missions are compared, so the ones between may dip.
    EXPECT_GT(m.missions[19].enemies.size(), m.missions[0].enemies.size());
    EXPECT_GT(m.missions[19].toughness, m.missions[0].toughness);
}

TEST(ContentTest, ShippedRewardsPayEveryMissionAndRiseWithIt) {
    RewardContent r = LoadRewards(Asset("rewards.toml"), static_cast<int>(kTargets.size()));
    ASSERT_EQ(r.reward.size(), kTargets.size());
    // The loop below runs to the length of reward but indexes bonus too, so both lengths must be
    // settled first.
    ASSERT_EQ(r.bonus.size(), kTargets.size());
    EXPECT_GT(r.reward[0], 0);
    EXPECT_GT(r.bonus[0], 0);
    // Starts at 1 because each mission is compared with the one before it. The rise is strict: two
    // equal neighbours fail.
    for (size_t i = 1; i < r.reward.size(); ++i) {
        EXPECT_GT(r.reward[i], r.reward[i - 1]) << "mission " << i + 1;
        EXPECT_GT(r.bonus[i], r.bonus[i - 1]) << "mission " << i + 1;
    }
}

// Each case writes its files into a folder of its own, made unique by the
// system: cases that run at the same moment never share a file.
class BrokenContentTest : public ::testing::Test {
protected:
    std::filesystem::path Write(const std::string& text) {
        // The counter gives each call its own file, so a later text in the same test does not
        // overwrite an earlier one.
        std::filesystem::path p = folder_ / ("content-" + std::to_string(counter_++) + ".toml");
        // The stream is a temporary, closed at the end of this statement, so the text is written
        // out before a loader opens the path.
        std::ofstream(p) << text;
        return p;
    }

private:
    const testsupport::TempFolder folder_{"content"};
    int counter_ = 0;
};

TEST_F(BrokenContentTest, MessagesNameTheFileTheFieldAndTheProblem) {
    const std::string grenade =
        "\n[grenade]\nname = \"g\"\ncount = 3\nfuse = 2\nblast_radius = 5\ndamage = 10\nthrow_speed = 9\n";
    // Has no table header, so the same ten lines can follow either [[primary]] or [[secondary]].
    const std::string pistol =
        "name = \"P\"\nprice = 0\nmagazine = 8\nreserve = 8\nmax_reserve = 16\nfire_interval = 0.2\nreload = "
        "1\n"
        "damage = 10\nrange = 20\nspread = 0.01\n";
    const std::string knife =
        "[[melee]]\nname = \"K\"\nprice = 0\ndamage = 10\nrange = 1\nswing_delay = 0.2\nfire_interval = "
        "0.5\n";
    struct Case {
        std::string text;
        std::string field;
        std::string problem;
    };
    const Case cases[] = {
        {"[[primary]]\n" + pistol + "[[secondary]]\n" + pistol + knife, "grenade", "missing"},
        {"[[primary]]\n" + pistol + "price = 5\n", "line 12", "redefine"},
        {"[[primary]]\nname = \"P\"\nprice = 9\n", "primary[0].damage", "missing"},
        {"primary = []\n", "primary", "at least one"},
        {"[[primary]]\n" + pistol + "[[secondary]]\n" + pistol + knife + "[[melee]]\nname = 3\n" + grenade,
         "melee[1].name", "must be a text"},
    };
    for (const Case& c : cases) {
        std::filesystem::path file = Write(c.text);
        try {
            LoadWeapons(file);
            // Unlike FAIL, this does not leave the function, so the remaining rows still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ContentError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.field), std::string::npos) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
    }
}

TEST_F(BrokenContentTest, MissionWithTooFewEnemiesForItsTargetIsRefused) {
    std::string text =
        "[kinds.grunt]\nhit_points = 10\nmove_speed = 1\nattack_damage = 1\nattack_interval = 1\n"
        "attack_range = 5\nnotice_radius = 5\ndeath = \"animated\"\n"
        "[[missions]]\nnumber = 1\narena = 10\nalarm = 30\ntoughness = 1\n"
        "start = { position = [0.0, 0.0, -5.0], yaw = 0 }\ncover = []\n"
        "enemies = [ { kind = \"grunt\", at = [0.0, 0.0, 5.0], yaw = 180 } ]\n";
    // The text lists one enemy. Loading it with a target of 1 proves it otherwise valid, so the
    // refusal with a target of 2 can only come from the count.
    EXPECT_NO_THROW(LoadMissions(Write(text), {1}));
    try {
        LoadMissions(Write(text), {2});
        ADD_FAILURE() << "accepted a mission short of enemies";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("missions[0].enemies"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("at least 2"), std::string::npos) << e.what();
    }
    std::string unknown = text;
    // The first "grunt" is the kind's own definition and the last is the enemy's reference to it.
    // Replacing only the last leaves an enemy of a kind that is not defined.
    unknown.replace(unknown.rfind("grunt"), 5, "ghost");
    EXPECT_THROW(LoadMissions(Write(unknown), {1}), ContentError);
}

TEST_F(BrokenContentTest, RewardsNameTheMissionTheFieldAndTheProblem) {
    struct Case {
        std::string text;
        std::string field;
        std::string problem;
    };
    // Every row is loaded for two missions. A number must be in range and also match its place in
    // the list: 3 is out of range, while 2 followed by 1 is in range but out of order.
    const Case cases[] = {
        {"missions = [ { number = 1, reward = 10, bonus = 5 } ]\n", "missions",
         "must list 2 missions, lists 1"},
        {"missions = [ { number = 1, reward = 10, bonus = 5 }, { number = 3, reward = 20, bonus = 5 } ]\n",
         "missions[1].number", "between 1 and 2"},
        {"missions = [ { number = 2, reward = 10, bonus = 5 }, { number = 1, reward = 20, bonus = 5 } ]\n",
         "missions[0].number", "must be 1"},
        {"missions = [ { number = 1, reward = -10, bonus = 5 }, { number = 2, reward = 20, bonus = 5 } ]\n",
         "missions[0].reward", "between 0 and"},
        {"missions = [ { number = 1, reward = 10, bonus = 5 }, { number = 2, reward = 20 } ]\n",
         "missions[1].bonus", "missing"},
        {"missions = [ { number = 1, reward = 10, bonus = 5 }, { number = 2, reward = 2.5, bonus = 5 } ]\n",
         "missions[1].reward", "whole number"},
    };
    for (const Case& c : cases) {
        std::filesystem::path file = Write(c.text);
        try {
            LoadRewards(file, 2);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ContentError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.field), std::string::npos) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
    }
}

// The loaders take a text from memory as well as a file, naming it as given.
TEST(ContentTest, ATextInMemoryLoadsAsItsFileDoes) {
    std::ifstream file(Asset("weapons.toml"));
    std::stringstream text;
    text << file.rdbuf();
    const WeaponContent fromFile = LoadWeapons(Asset("weapons.toml"));
    // The first member stands where a path would in error messages; the second is the text itself.
    const WeaponContent fromMemory = LoadWeapons(ContentText{"in memory", text.str()});
    ASSERT_EQ(fromMemory.primary.size(), fromFile.primary.size());
    for (size_t i = 0; i < fromFile.primary.size(); ++i)
        EXPECT_EQ(fromMemory.primary[i].name, fromFile.primary[i].name);
    try {
        LoadRewards(ContentText{"in memory", "missions = [ { number = 1, reward = 10, bonus = nan } ]\n"}, 1);
        ADD_FAILURE() << "accepted a NaN";
    } catch (const ContentError& e) {
        // The whole message is compared here, not fragments, which fixes its layout: source name,
        // field path, line in brackets, then the problem.
        EXPECT_STREQ(e.what(), "in memory: missions[0].bonus (line 1): must be a finite number, not nan");
    }
}

// Every content file is read and checked when the game's content is, before
// any run: a copy of the shipped files with one line spoiled stops it there.
class CorruptedContentTest : public ::testing::TestWithParam<ContentCorruption> {
protected:
    const testsupport::TempFolder folder_{"assets"};
};

TEST_P(CorruptedContentTest, StopsTheLoadNamingTheFileTheFieldAndTheProblem) {
    const ContentCorruption& c = GetParam();
    // All the TOML files are copied so that LoadContent finds a full set; with only one of them
    // spoiled, the error has to come from that one.
    for (const auto& entry : std::filesystem::directory_iterator(COMMANDO_ASSETS_DIR)) {
        if (entry.path().extension() == ".toml")
            std::filesystem::copy_file(entry.path(), folder_ / entry.path().filename());
    }
    std::ifstream in(folder_ / c.file);
    std::stringstream text;
    text << in.rdbuf();
    std::string spoiled = text.str();
    const size_t at = spoiled.find(c.from);
    // If the shipped file no longer contains the old text, the case stops here instead of trying
    // to replace at an invalid position.
    ASSERT_NE(at, std::string::npos) << c.from;
    spoiled.replace(at, c.from.size(), c.to);
    std::ofstream(folder_ / c.file, std::ios::trunc) << spoiled;

    try {
        LoadContent(folder_.path());
        ADD_FAILURE() << "accepted " << c.to;
    } catch (const ContentError& e) {
        const std::string message = e.what();
        // Searching backwards from position 0 can match only at the start, so the message must
        // begin with the spoiled file's path and a colon.
        EXPECT_EQ(message.rfind((folder_ / c.file).string() + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.field), std::string::npos) << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(EachFile, CorruptedContentTest, ::testing::ValuesIn(ContentCorruptions()),
                         [](const ::testing::TestParamInfo<ContentCorruption>& info) {
                             return info.param.name;
                         });

}  // namespace
