/*
 * Tests the main menu: what opening it resets and saves, its three panels, the story pages, the
 * sounds and the opening animation. OpenMenu loads the scene and runs one frame, after which tests
 * press buttons and step time in hundredths of a second to meet the tweens at known points.
 * Several tests keep one menu open across their rows, so the order of those rows matters.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "platform/engine/Tween.h"
#include "progress/Keys.h"

namespace menutest {
namespace {

using MenuTest = MenuFixture;

TEST_F(MenuTest, FirstStartMarksTheStoryShownWithoutOpeningIt) {
    struct Row {
        std::optional<std::string> before;  // saved "StoryShown", none when absent
        std::string after;
    };
    // The store lives through all rows, so the absent case has to run before a row writes the key.
    // A saved "false" stays as it is: just a missing key is filled in.
    for (const Row& row : {Row{std::nullopt, "true"}, Row{"false", "false"}, Row{"true", "true"}}) {
        SCOPED_TRACE(row.before.value_or("absent"));
        if (row.before) progress::Set(store, progress::StoryShown, *row.before);
        // Both values are spoiled again for each row, so the checks below prove that every opening
        // restores them.
        world.time().timeScale = 0;  // left from a mission's pause panel
        app.screen().sleepTimeout = 30;
        OpenMenu();
        // Reads the raw key with a fallback text of its own, so a key that was never written shows
        // up as "absent".
        EXPECT_EQ(store.GetString("StoryShown", "absent"), row.after);
        EXPECT_FALSE(Shown("Canvas/StoryPannel"));
        EXPECT_FALSE(Shown("Canvas/SettingsPannel"));
        EXPECT_FALSE(Shown("Canvas/StorePanel"));
        EXPECT_EQ(world.time().timeScale, 1);
        EXPECT_EQ(app.screen().sleepTimeout, engine::kSleepNeverSleep);
    }
}

TEST_F(MenuTest, OpeningReportsTheSavedLevelToTheAdManager) {
    AddAdManager("");
    progress::Set(store, progress::SelectedLevel, 7);
    OpenMenu();
    EXPECT_TRUE(log.Contains("RunActions CurrentPage=Menu LvlNo=7 score=0"));
}

TEST_F(MenuTest, StoryPagesOnAndReopensWhereItWasLeft) {
    OpenMenu();
    Press("Canvas/Story");
    EXPECT_TRUE(Shown("Canvas/StoryPannel/StoryBoard/Page1"));
    EXPECT_FALSE(Shown("Canvas/StoryPannel/StoryBoard/Page2"));
    EXPECT_EQ(Object("Canvas/StoryPannel/StoryBoard/Page1").GetComponent<engine::Text>()->text,
              menu->StoryTextMessge);

    Press("Canvas/StoryPannel/StoryBoard/Next");
    EXPECT_FALSE(Shown("Canvas/StoryPannel/StoryBoard/Page1"));
    EXPECT_TRUE(Shown("Canvas/StoryPannel/StoryBoard/Page2"));

    // Next on the last page closes the panel instead of turning the page.
    Press("Canvas/StoryPannel/StoryBoard/Next");
    EXPECT_FALSE(Shown("Canvas/StoryPannel"));

    // The page survives closing, so the story comes back on page 2 and not on page 1.
    Press("Canvas/Story");
    EXPECT_TRUE(Shown("Canvas/StoryPannel/StoryBoard/Page2"));
    EXPECT_FALSE(Shown("Canvas/StoryPannel/StoryBoard/Page1"));
    Press("Canvas/StoryPannel/StoryBoard/Close");
    EXPECT_FALSE(Shown("Canvas/StoryPannel"));
}

TEST_F(MenuTest, PanelBoardsGrowIn) {
    struct Row {
        const char* button;
        std::string panel, board;
    };
    OpenMenu();
    for (const Row& row : {Row{"Canvas/Settings", "Canvas/SettingsPannel", "SettingsBoard"},
                           Row{"Canvas/Store", "Canvas/StorePanel", "StoreBoard"},
                           Row{"Canvas/Story", "Canvas/StoryPannel", "StoryBoard"}}) {
        SCOPED_TRACE(row.panel);
        const std::string board = row.panel + "/" + row.board;
        Press(row.button);
        EXPECT_TRUE(Shown(row.panel));
        // The board is already at zero in the frame of the press, so it never flashes at full size
        // before growing.
        EXPECT_FLOAT_EQ(Object(board).transform().localScale().x, 0);
        Advance(0.75);  // half-way, ease-in cubic: an eighth of the size
        EXPECT_NEAR(Object(board).transform().localScale().y, 0.125f, 1e-3f);
        Advance(0.75);
        EXPECT_FLOAT_EQ(Object(board).transform().localScale().z, 1);
    }
}

// The store puts its whole panel back to full size before the board grows.
TEST_F(MenuTest, StorePanelOpensAtFullSize) {
    OpenMenu();
    // Half size is a state the panel would keep if opening it did not set the scale.
    Object("Canvas/StorePanel").transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    Press("Canvas/Store");
    EXPECT_FLOAT_EQ(Object("Canvas/StorePanel").transform().localScale().x, 1);
}

// The middle column fits an exponential ease-out, where the offset left is start x 2^(-10t) and t
// is the part of the duration done after the delay. Play at 0.25 s with 0.1 s delay has t = 0.15 /
// 0.5 = 0.3, which leaves an eighth of -800, or -100. MoreGames waits 0.2 s, so t = 0.05 / 0.2 =
// 0.25 and -88.39 is left. Leaderboard has no delay and is finished by then.
TEST_F(MenuTest, ButtonGroupsFlyInToWhereTheyWereDesigned) {
    struct Row {
        const char* button;
        float start, at025, end;  // offsets from the designed height: at the call, 0.25 s on, 1 s on
    };
    // clang-format off
    const Row rows[] = {
        {"Canvas/Play",          -800,     -100, 0},  // right: 0.1 s delay each, 0.5 s
        {"Canvas/Store",         -800,     -100, 0},
        {"Canvas/Settings",       500,  15.625f, 0},  // top: i x 0.1 s delay, 0.5 s
        {"Canvas/Story",          500,    62.5f, 0},
        {"Canvas/Leaderboard",   -500,        0, 0},  // bottom: i x 0.1 s delay, 0.2 s
        {"Canvas/Achievements",  -500,   -2.76f, 0},
        {"Canvas/MoreGames",     -500,  -88.39f, 0},
    };
    // clang-format on
    OpenMenu();
    // The designed heights must be taken before the next frame, which moves the groups to their
    // start offsets.
    std::vector<float> designed;
    for (const Row& row : rows)
        designed.push_back(Object(row.button).transform().position().y);
    // Takes a pointer to a Row member, so one loop can check whichever column belongs to the
    // current moment.
    auto offsets = [&](float Row::*column) {
        for (size_t i = 0; i < std::size(rows); ++i) {
            SCOPED_TRACE(rows[i].button);
            EXPECT_NEAR(Object(rows[i].button).transform().position().y - designed[i], rows[i].*column,
                        0.05f);
        }
    };
    Frames(1);  // the fly-in runs on the frame after opening
    offsets(&Row::start);
    Advance(0.25);
    offsets(&Row::at025);
    Advance(0.75);
    offsets(&Row::end);
}

TEST_F(MenuTest, PanelsAndPagesPlayTheirSounds) {
    struct Row {
        std::string press;
        int sound;
    };
    const std::string story = "Canvas/StoryPannel/StoryBoard/";
    const Row rows[] = {
        {"Canvas/Settings", 2},  // each panel opening
        {"Canvas/Store", 2},     // ...
        {"Canvas/Story", 2},     // ...
        {story + "Next", 2},     // the second page
        {story + "Next", 3},     // closes the story
        {"Canvas/Story", 2},     // opens again
        {story + "Close", 3},    // closes it by its own button
    };
    // Has to exist before the presses, since SoundOf throws without an audio manager.
    AddAudioManager();
    OpenMenu();
    // The rows are one continuous session. The first Next turns to page 2 and the second closes
    // the story, so the same button gives sound 2 and then 3. SoundOf returns -1 unless exactly
    // one sound was started, so a doubled sound fails as well.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.press);
        EXPECT_EQ(SoundOf([&] { Press(row.press); }), row.sound);
    }
}

TEST_F(MenuTest, PlayOpensTheWeaponScreen) {
    OpenMenu();
    Press("Canvas/Play");
    // The scene change is checked after a further frame, as the press only has to request it.
    Frames(1);
    EXPECT_EQ(world.activeScene().name(), "WeaponSelection");
}

}  // namespace
}  // namespace menutest
