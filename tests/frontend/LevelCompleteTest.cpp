/*
 * Drives the screen shown after a won mission, inside a simulated world with its own store and
 * log. Opening the scene is itself the act that pays the coins and opens the next mission, so
 * every value a test depends on has to be in the store before Open or PlayMission runs. What the
 * screen did is then read back from its text objects, the stored values, the log and the active
 * scene. Tests that loop over rows keep one world and store for the whole loop, so each row writes
 * its starting values again.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "ResultsFixture.h"
#include "frontend/LevelComplete.h"
#include "platform/engine/Tween.h"

namespace fronttest {
namespace {

using LevelCompleteTest = ResultsFixture;

// Ends in a slash so that a child's name can be appended; the board object itself is looked up by
// the path without it.
const std::string kBoard = "Canvas/ScoreBoard/";

TEST_F(LevelCompleteTest, PaysExactlyRewardPlusBonusAndShowsTheMissionsFigures) {
    struct Row {
        int level, kills, headShots, moneyBefore;
    };
    for (const Row& row : {Row{1, 1, 0, 0}, Row{7, 12, 5, 340}, Row{20, 0, 0, 99'000}}) {
        SCOPED_TRACE(row.level);
        progress::Set(store, progress::TotalMoney, row.moneyBefore);
        PlayMission(row.level, row.kills, row.headShots, "LevelComplete");
        // Repeats the formula that fills the fixture's reward lists. Mission 7 pays 707 and 73, so
        // a balance of 340 ends at 340 + 780 = 1120.
        const int reward = 100 * row.level + 7, bonus = 10 * row.level + 3;
        EXPECT_EQ(TextOf(kBoard + "LevelText"), std::to_string(row.level));
        EXPECT_EQ(TextOf(kBoard + "AlienCountText"), std::to_string(row.kills));
        EXPECT_EQ(TextOf(kBoard + "headShotsText"), std::to_string(row.headShots));
        EXPECT_EQ(TextOf(kBoard + "RewardText"), std::to_string(reward));
        EXPECT_EQ(TextOf(kBoard + "BonusText"), std::to_string(bonus));
        EXPECT_EQ(TextOf(kBoard + "TotalRewardText"), std::to_string(reward + bonus));
        EXPECT_EQ(Pref(progress::TotalMoney), row.moneyBefore + reward + bonus);
    }
}

// A balance near the largest the store keeps (a hand-edited store) takes the
// payment up to the largest and no further, and says so when it stops short.
TEST_F(LevelCompleteTest, APaymentStopsAtTheLargestBalance) {
    struct Row {
        int moneyBefore;
        bool stopped;
    };
    // The payment is 340 each time. From INT_MAX - 340 it lands exactly on the limit, so nothing
    // is cut and no warning is due; from INT_MAX - 100 only 100 coins fit; from INT_MAX none do.
    for (const Row& row : {Row{INT_MAX - 340, false}, Row{INT_MAX - 100, true}, Row{INT_MAX, true}}) {
        SCOPED_TRACE(row.moneyBefore);
        progress::Set(store, progress::TotalMoney, row.moneyBefore);
        log.Clear();
        PlayMission(3, 4, 1, "LevelComplete");  // 307 and 33 coins
        EXPECT_EQ(Pref(progress::TotalMoney), INT_MAX);
        EXPECT_EQ(log.Contains("warning: TotalMoney: 340 coins of mission 3's reward and bonus added to " +
                               std::to_string(row.moneyBefore)),
                  row.stopped);
    }
}

TEST_F(LevelCompleteTest, OpensTheNextMissionOnlyFromTheHighestOpenOne) {
    struct Row {
        int level, unlockedBefore, unlockedAfter;
    };
    // Winning mission 20 stores 21, one past the last mission, which stands for all won. Mission 3
    // moves the mark only when the mark is 3; replayed at 7 it leaves 7. The last row plays
    // mission 5 with only 3 open, and the mark must not jump.
    for (const Row& row : {Row{20, 20, 21}, Row{3, 3, 4}, Row{3, 7, 7}, Row{5, 6, 6}, Row{5, 3, 3}}) {
        SCOPED_TRACE(row.level);
        progress::Set(store, progress::SelectedLevel, row.level);
        progress::Set(store, progress::LevelsUnlocked, row.unlockedBefore);
        // Keeps a row from being judged by an unlock line that an earlier row logged.
        log.Clear();
        Open("LevelComplete");
        EXPECT_EQ(Pref(progress::LevelsUnlocked), row.unlockedAfter);
        EXPECT_EQ(log.Contains("UnlockLevel" + std::to_string(row.unlockedAfter)),
                  row.unlockedAfter != row.unlockedBefore);
    }
}

TEST_F(LevelCompleteTest, ASavedLevelOutsideTheListsPaysTheNearestMission) {
    struct Row {
        int saved, shown;
    };
    for (const Row& row : {Row{0, 1}, Row{-4, 1}, Row{25, 20}}) {
        SCOPED_TRACE(row.saved);
        progress::Set(store, progress::SelectedLevel, row.saved);
        progress::Set(store, progress::TotalMoney, 0);
        log.Clear();
        Open("LevelComplete");
        EXPECT_TRUE(log.Contains("saved SelectedLevel " + std::to_string(row.saved) + " is no mission"));
        EXPECT_EQ(TextOf(kBoard + "LevelText"), std::to_string(row.shown));
        // Reward and bonus folded together: (100 n + 7) + (10 n + 3). Mission 1 pays 120 and
        // mission 20 pays 2210.
        EXPECT_EQ(Pref(progress::TotalMoney), 110 * row.shown + 10);
    }
}

TEST_F(LevelCompleteTest, TheAdManagerHearsTheCoinTotalWithThePaymentATenthOfASecondLater) {
    AddAdManager();
    progress::Set(store, progress::TotalMoney, 1000);
    PlayMission(3, 4, 1, "LevelComplete");
    const std::string report = "RunActions CurrentPage=LC LvlNo=3 score=" + std::to_string(1000 + 307 + 33);
    // The two advances stop at 0.08 s and 0.12 s, one on each side of the tenth of a second. The
    // report must be absent at the first and present at the second, with a score of 1340.
    Advance(0.08);
    EXPECT_FALSE(log.Contains(report));
    Advance(0.04);
    EXPECT_TRUE(log.Contains("call add in level 3"));
    EXPECT_TRUE(log.Contains(report));
}

TEST_F(LevelCompleteTest, OpeningMutesTheMusicPlaysTheJingleAndAnimatesThePanelsIn) {
    AddAudio();
    progress::Set(store, progress::SelectedLevel, 2);
    Open("LevelComplete");
    EXPECT_TRUE(Music().mute);
    EXPECT_EQ(SoundPlaying(), "level-complete.wav");
    engine::Transform& board = Object("Canvas/ScoreBoard").transform();
    engine::Transform& buttons = Object("Canvas/Buttons").transform();
    EXPECT_FLOAT_EQ(board.localScale().x, 0);
    const float start = buttons.position().y;
    Advance(1.02);
    EXPECT_FLOAT_EQ(board.localScale().x, 1);
    // Measured as a rise from the starting height, so the check does not depend on where the scene
    // places the buttons.
    EXPECT_FLOAT_EQ(buttons.position().y - start, 1500);
}

TEST_F(LevelCompleteTest, ButtonsLeadOnAndReplayTakesTheReplayRule) {
    struct Row {
        int level;
        const char* button;
        const char* scene;
        const char* levelToLoad;  // "" when the button leaves it alone
    };
    // Missions 5 and 6 pin the edge of the replay rule: Theme1 up to 5, Theme2 from 6. It differs
    // from LevelSelection::SceneOf, whose tests expect Theme2 for mission 2.
    for (const Row& row : {Row{3, "Replay", "Loading", "Theme1"}, Row{5, "Replay", "Loading", "Theme1"},
                           Row{6, "Replay", "Loading", "Theme2"}, Row{7, "Replay", "Loading", "Theme2"},
                           Row{20, "Replay", "Loading", "Theme2"}, Row{4, "Next", "WeaponSelection", ""},
                           Row{4, "Home", "Menu", ""}}) {
        SCOPED_TRACE(std::string(row.button) + " " + std::to_string(row.level));
        // The name outlives a scene change, so without this the "Next" row would still find Theme2
        // from the replay of mission 20.
        Loading::LevelToLoad(world) = "";
        progress::Set(store, progress::SelectedLevel, row.level);
        Open("LevelComplete");
        Press("Canvas/Buttons/" + std::string(row.button));
        Frames(1);
        EXPECT_EQ(Scene(), row.scene);
        EXPECT_EQ(Loading::LevelToLoad(world), row.levelToLoad);
        // No button here moves the saved mission. After Next it is still 4, the mission just won.
        EXPECT_EQ(Pref(progress::SelectedLevel), row.level);
    }
}

TEST_F(LevelCompleteTest, LoadLevelSavesTheMissionBeforeTheLoadingScreenOpens) {
    progress::Set(store, progress::SelectedLevel, 2);
    Open("LevelComplete");
    world.FindObjectOfType<LevelComplete>()->LoadLevel(9);
    // Checked before any frame runs, so LoadLevel has to write both the mission and the scene name
    // itself, during the call.
    EXPECT_EQ(Pref(progress::SelectedLevel), 9);
    EXPECT_EQ(Loading::LevelToLoad(world), "Theme2");
    Frames(1);
    EXPECT_EQ(Scene(), "Loading");
}

TEST_F(LevelCompleteTest, MoreGamesOpensThePublishersStoreSearch) {
    Open("LevelComplete");
    Press("Canvas/Buttons/MoreGames");
    // Stops the test before the index below when nothing was opened, and also fails if one press
    // opens two pages.
    ASSERT_EQ(app.openedUrls.size(), 1u);
    EXPECT_EQ(app.openedUrls[0], "market://search?q=pub:Halvek Games");
}

}  // namespace
}  // namespace fronttest
