/*
 * Puts the screen for a lost mission through its paces in a simulated world that moves on as tests
 * step its frames. Tests open the scene directly or reach it through PlayMission, then press
 * buttons by object path. Results are read back from the active scene, the preference store, the
 * log and the transforms.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ResultsFixture.h"
#include "platform/engine/Tween.h"

namespace fronttest {
namespace {

using LevelFailedTest = ResultsFixture;

TEST_F(LevelFailedTest, RetryTakesTheStandardRuleAndLeavesTheSavedLevel) {
    struct Row {
        std::optional<int> saved;  // none: the key was never written
        const char* scene;
    };
    // The absent key comes first, before any row has written it.
    for (const Row& row : {Row{std::nullopt, "Theme3"}, Row{1, "Theme1"}, Row{3, "Theme3"}, Row{7, "Theme1"},
                           Row{20, "Theme2"}, Row{0, "Theme3"}, Row{21, "Theme3"}}) {
        SCOPED_TRACE(row.saved.value_or(-1));
        if (row.saved) progress::Set(store, progress::SelectedLevel, *row.saved);
        Open("LevelFailed");
        Press("Canvas/Buttons/Retry");
        EXPECT_EQ(Loading::LevelToLoad(world), row.scene);
        // Retry must not create the key. This check tells an absent key from a stored 0, since
        // both read back as 0 below.
        EXPECT_EQ(progress::Has(store, progress::SelectedLevel), row.saved.has_value());
        Frames(1);
        EXPECT_EQ(Scene(), "Loading");
        EXPECT_EQ(Pref(progress::SelectedLevel), row.saved.value_or(0));
    }
}

TEST_F(LevelFailedTest, OpeningPaysNothingAndReportsTheFailureAFifthOfASecondLater) {
    AddAdManager();
    AddAudio();
    progress::Set(store, progress::TotalMoney, 500);
    progress::Set(store, progress::LevelsUnlocked, 7);
    PlayMission(7, 3, 1, "LevelFailed");
    EXPECT_TRUE(Music().mute);
    EXPECT_EQ(SoundPlaying(), "level-failed.wav");
    const std::string report = "RunActions CurrentPage=LF LvlNo=7 score=0";
    // The two waits add up to 0.22 s, so the report has to fall between 0.17 s and 0.22 s after
    // opening.
    Advance(0.17);
    EXPECT_FALSE(log.Contains(report));
    Advance(0.05);
    EXPECT_TRUE(log.Contains(report));
    // Mission 7 is also the highest unlocked one here, so a wrongly granted win would show as a
    // changed count.
    EXPECT_EQ(Pref(progress::TotalMoney), 500);
    EXPECT_EQ(Pref(progress::LevelsUnlocked), 7);
}

TEST_F(LevelFailedTest, TheTitleAndPanelGrowInAsTheButtonsRise) {
    Open("LevelFailed");
    engine::Transform& title = Object("Canvas/Title").transform();
    engine::Transform& board = Object("Canvas/ScoreBoard").transform();
    engine::Transform& buttons = Object("Canvas/Buttons").transform();
    const float start = buttons.position().y;
    Advance(0.82);
    EXPECT_FLOAT_EQ(title.localScale().x, 1);
    EXPECT_LT(board.localScale().x, 1);  // the panel takes a whole second
    Advance(0.2);
    EXPECT_FLOAT_EQ(board.localScale().x, 1);
    EXPECT_FLOAT_EQ(buttons.position().y - start, 1500);
}

TEST_F(LevelFailedTest, HomeAndMoreGames) {
    Open("LevelFailed");
    Press("Canvas/Buttons/MoreGames");
    // Comparing the whole list also proves that exactly one address was opened.
    EXPECT_EQ(app.openedUrls, std::vector<std::string>{"market://search?q=pub:Halvek Games"});
    Press("Canvas/Buttons/Home");
    Frames(1);
    EXPECT_EQ(Scene(), "Menu");
}

}  // namespace
}  // namespace fronttest
