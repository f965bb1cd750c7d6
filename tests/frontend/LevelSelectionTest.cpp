/*
 * Exercises the mission selection screen with the shipped mission list, from opening it to
 * pressing Play or Back. Tests first write "LevelsUnlocked" and "SelectedLevel" to the store,
 * since the screen takes its locks and its starting selection from them on opening; they then
 * press buttons by path and read back the grid, the detail area, the log and the store.
 * "SelectedLevel" holds the mission played last, so the screen opens pointing one further on, and
 * only Play on an open mission changes it. The parameterised suites extend the same fixture and
 * differ in their tables of cases.
 */
#include <string>

#include "CaseName.h"
#include "SelectionFixture.h"
#include "frontend/LevelSelection.h"
#include "frontend/Loading.h"
#include "progress/Keys.h"

namespace {

using selectiontest::Levels;

// Takes the mission number, counted from 1, while the content's mission list counts from 0:
// "Mission12" goes with missions[11].
std::string Button(int mission) {
    return "Canvas/Missions/Mission" + std::to_string(mission);
}
std::string Face(engine::GameObject& button) {
    return button.GetComponent<engine::Image>()->sprite;
}

class LevelSelectionTest : public selectiontest::SelectionFixture {
protected:
    void OpenScreen() { Open("LevelSelection"); }
    std::string FaceOf(int mission) { return Face(Object(Button(mission))); }
    // False means the overlay exists but is hidden; a missing overlay throws in Object instead of
    // passing as unlocked.
    bool Locked(int mission) { return Shown(Button(mission) + "/Lock"); }
};

TEST_F(LevelSelectionTest, FirstOpeningOpensMissionOneOnly) {
    // Muted beforehand, so that the last check of this test shows that opening the screen turned
    // the music back on.
    engine::AudioSource& music = AddMutedMusic();
    OpenScreen();
    EXPECT_EQ(progress::Get(store, progress::LevelsUnlocked), 1);
    EXPECT_EQ(FaceOf(1), "level-current");
    EXPECT_FALSE(Locked(1));
    for (int n = 2; n <= 20; ++n) {
        EXPECT_EQ(FaceOf(n), "level-locked") << "mission " << n;
        EXPECT_TRUE(Locked(n)) << "mission " << n;
        EXPECT_EQ(Text(Button(n) + "/Text"), std::to_string(n));
    }
    EXPECT_EQ(Text("Canvas/Detail/Name"), "MISSION 1");
    EXPECT_EQ(Object("Canvas/Detail/Picture").GetComponent<engine::Image>()->sprite,
              Levels().missions[0].picture);
    EXPECT_EQ(Text("Canvas/Detail/Briefing"), Levels().missions[0].description);
    EXPECT_FALSE(music.mute);
}

TEST_F(LevelSelectionTest, OpeningReportsThePageWithTheSavedMission) {
    AddAdManager();
    progress::Set(store, progress::SelectedLevel, 6);
    OpenScreen();
    // The page is reported with the saved mission 6, not with mission 7, which the screen points
    // at after it.
    EXPECT_TRUE(log.Contains("RunActions CurrentPage=LvlSelection LvlNo=6 score=0"));
}

struct Pointing {
    int saved;    // "SelectedLevel"
    int shown;    // mission in the detail area
    bool warned;  // a saved value no screen writes
};

class PointingTest : public LevelSelectionTest, public ::testing::WithParamInterface<Pointing> {};

// The mission after the one played last; after the last mission, the last one.
TEST_P(PointingTest, OpensPointingAfterTheMissionPlayedLast) {
    const Pointing& p = GetParam();
    progress::Set(store, progress::SelectedLevel, p.saved);
    OpenScreen();
    EXPECT_EQ(Text("Canvas/Detail/Name"), "MISSION " + std::to_string(p.shown));
    EXPECT_EQ(Text("Canvas/Detail/Briefing"),
              Levels().missions[static_cast<size_t>(p.shown - 1)].description);
    EXPECT_EQ(log.Contains("no mission at index"), p.warned);
}

// A saved number n works as the zero-based index of the mission after it: 3 leads to index 3,
// mission 4. Saved 0 and 20 are ordinary values, no mission played yet and the last one played, so
// they give no warning although 20 has no successor. 25 and -2 are brought to the nearest mission,
// 20 and 1, with a warning.
INSTANTIATE_TEST_SUITE_P(LevelSelection, PointingTest,
                         ::testing::Values(Pointing{3, 4, false}, Pointing{0, 1, false},
                                           Pointing{19, 20, false}, Pointing{20, 20, false},
                                           Pointing{25, 20, true}, Pointing{-2, 1, true}),
                         [](const ::testing::TestParamInfo<Pointing>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the minus sign of -2 cannot go in as it is.
                             return "Saved" + testsupport::CaseNumber(info.param.saved);
                         });

struct Selection {
    const char* name;
    int unlocked;      // "LevelsUnlocked"
    int saved;         // "SelectedLevel"
    int pressed;       // mission button pressed after opening; 0 for none
    int pointed;       // the one mission framed, detailed and started
    const char* note;  // the lock note's words, or null when the mission is open
};

class SelectionTest : public LevelSelectionTest, public ::testing::WithParamInterface<Selection> {};

// The frame on the grid, the detail area and play follow one selection,
// whichever tile carries the highest face; a locked mission says what opens it.
TEST_P(SelectionTest, FrameDetailAndPlayFollowTheMissionPointedAt) {
    const Selection& s = GetParam();
    progress::Set(store, progress::LevelsUnlocked, s.unlocked);
    progress::Set(store, progress::SelectedLevel, s.saved);
    OpenScreen();
    // With 0 nothing is pressed, and the row tests the selection the screen makes by itself on
    // opening.
    if (s.pressed) Press(Button(s.pressed));
    // Goes through all twenty tiles, so a frame left behind on the tile selected before fails as
    // well as a missing one.
    for (int n = 1; n <= 20; ++n)
        EXPECT_EQ(Shown(Button(n) + "/Selected"), n == s.pointed) << "mission " << n;
    EXPECT_EQ(Text("Canvas/Detail/Name"), "MISSION " + std::to_string(s.pointed));
    EXPECT_EQ(Shown("Canvas/Detail/Locked"), s.note != nullptr);
    if (s.note) {
        EXPECT_EQ(Text("Canvas/Detail/Locked/Text"), s.note);
    }
    EXPECT_EQ(Text("Canvas/Play/Text"), s.note ? "UNLOCK ALL" : "PLAY");
    Press("Canvas/Play");
    EXPECT_TRUE(log.Contains("loading level " + std::to_string(s.pointed)));
    // The "loading level" line is logged for a locked mission too, so it does not prove a start.
    // The store does: it takes the new mission only when that mission is open.
    EXPECT_EQ(progress::Get(store, progress::SelectedLevel), s.note ? s.saved : s.pointed);
}

// The first row separates selection from progress: 5 missions are open and 3 was played last, so
// the frame is on 4 while 5 is the highest. A mission is locked when its number exceeds the
// unlocked count, and its note names the mission before it: 7 asks for 6. In the last row the
// count of 21 lies past the list and the selection stays on 20.
INSTANTIATE_TEST_SUITE_P(
    LevelSelection, SelectionTest,
    ::testing::Values(Selection{"OpensAfterTheLastPlayedNotOnTheHighest", 5, 3, 0, 4, nullptr},
                      Selection{"PressedHighest", 5, 3, 5, 5, nullptr},
                      Selection{"PressedLower", 5, 3, 2, 2, nullptr},
                      Selection{"PressedLocked", 5, 3, 7, 7,
                                "LOCKED: WIN MISSION 6 TO OPEN IT,\nOR UNLOCK EVERY MISSION NOW"},
                      Selection{"FirstVisitNext", 1, 0, 2, 2,
                                "LOCKED: WIN MISSION 1 TO OPEN IT,\nOR UNLOCK EVERY MISSION NOW"},
                      Selection{"AllWon", 21, 20, 0, 20, nullptr}),
    [](const ::testing::TestParamInfo<Selection>& info) { return std::string(info.param.name); });

TEST_F(LevelSelectionTest, PointingAtALockedMissionShowsIt) {
    OpenScreen();
    // Nothing was stored, so only mission 1 is open and 12 is locked; its name and picture have to
    // appear all the same.
    Press(Button(12));
    EXPECT_EQ(Text("Canvas/Detail/Name"), "MISSION 12");
    EXPECT_EQ(Object("Canvas/Detail/Picture").GetComponent<engine::Image>()->sprite,
              Levels().missions[11].picture);
}

class LockedPlayTest : public LevelSelectionTest, public ::testing::WithParamInterface<bool> {};

// With the ad manager the unlock-all-missions purchase starts; without it the step is skipped.
TEST_P(LockedPlayTest, PlayOnALockedMissionOffersThePurchaseAndStays) {
    const bool withAds = GetParam();
    if (withAds) AddAdManager();
    progress::Set(store, progress::LevelsUnlocked, 2);
    progress::Set(store, progress::SelectedLevel, 1);
    OpenScreen();
    Press(Button(5));
    Press("Canvas/Play");
    EXPECT_TRUE(log.Contains("purchase all level"));
    EXPECT_TRUE(log.Contains("loading level 5"));
    // Without the ad manager this asks only that the two phrases do not both appear in the log.
    EXPECT_EQ(log.Contains("buy at") && log.Contains("non-consumable 1"), withAds);
    // Gives a requested scene change time to happen, so that still being on this screen means none
    // was requested.
    Frames(2);
    EXPECT_EQ(world.activeScene().name(), "LevelSelection");
    EXPECT_EQ(progress::Get(store, progress::SelectedLevel), 1);
}

INSTANTIATE_TEST_SUITE_P(LevelSelection, LockedPlayTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithAds" : "WithoutAds";
                         });

struct Start {
    int mission;
    const char* scene;
};

class StartTest : public LevelSelectionTest, public ::testing::WithParamInterface<Start> {};

TEST_P(StartTest, PlayStoresTheMissionAndLoadsItsTheme) {
    // Opens every mission, so that Play starts the pressed one instead of offering the purchase.
    progress::Set(store, progress::LevelsUnlocked, 20);
    OpenScreen();
    Press(Button(GetParam().mission));
    Press("Canvas/Play");
    EXPECT_EQ(progress::Get(store, progress::SelectedLevel), GetParam().mission);
    EXPECT_EQ(Loading::LevelToLoad(world), GetParam().scene);
    EXPECT_TRUE(log.Contains("loading level " + std::to_string(GetParam().mission)));
    Frames(1);
    // The fixture's loading scene is empty, so the world stays there; the theme is checked by name
    // only and is never loaded.
    EXPECT_EQ(world.activeScene().name(), "Loading");
}

INSTANTIATE_TEST_SUITE_P(LevelSelection, StartTest,
                         ::testing::Values(Start{7, "Theme1"}, Start{9, "Theme3"}, Start{20, "Theme2"},
                                           Start{2, "Theme2"}),
                         [](const ::testing::TestParamInfo<Start>& info) {
                             return "Mission" + std::to_string(info.param.mission);
                         });

TEST(LevelSelectionSceneRule, NumbersThatAreNoMissionGoToTheThirdTheme) {
    // SceneOf accepts any number and needs no world. 0 and 21 lie just outside the missions on
    // either side, and mission 1 below shows that the fallback ends where the missions begin.
    for (int n : {0, -1, 21})
        EXPECT_EQ(LevelSelection::SceneOf(n), "Theme3") << n;
    EXPECT_EQ(LevelSelection::SceneOf(1), "Theme1");
}

struct Faces {
    int unlocked;
    int highest;  // the mission with the highest face; 0 for none
};

class FacesTest : public LevelSelectionTest, public ::testing::WithParamInterface<Faces> {};

// Past the last mission every button is open and no overlay is left.
TEST_P(FacesTest, EveryOpenMissionLosesItsLock) {
    progress::Set(store, progress::LevelsUnlocked, GetParam().unlocked);
    OpenScreen();
    for (int n = 1; n <= 20; ++n) {
        // With 21 unlocked, `highest` is 0, which no tile matches, so all twenty must carry the
        // plain open face. With 20 unlocked, only tile 20 carries the highest one.
        const char* face = n == GetParam().highest ? "level-current" : "level-open";
        EXPECT_EQ(FaceOf(n), face) << "mission " << n;
        EXPECT_FALSE(Locked(n)) << "mission " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(LevelSelection, FacesTest, ::testing::Values(Faces{20, 20}, Faces{21, 0}),
                         [](const ::testing::TestParamInfo<Faces>& info) {
                             return "Unlocked" + std::to_string(info.param.unlocked);
                         });

TEST_F(LevelSelectionTest, BackGoesToTheWeaponScreen) {
    OpenScreen();
    Press("Canvas/Back");
    Frames(1);
    EXPECT_EQ(world.activeScene().name(), "WeaponSelection");
}

}  // namespace
