/*
 * Fills the more-games strip with pictures and links and checks which single entry each opening
 * shows. The index of the last shown entry lives in the saved store, so the turn goes on when a
 * new run replaces the world. Pictures have to arrive before an opening, because the strip stays
 * closed without them.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BootFixture.h"

namespace boottest {
namespace {

class LCMoreGamesTest : public BootTest {
protected:
    LCMoreGamesTest() { StartLaterRun(); }

    // What the remote loader leaves behind once `count` more-games pictures have arrived.
    void PicturesArrive(int count) {
        // Pictures and links are added in pairs so that one index fits both lists, and the strip
        // is built only once they are complete.
        AdManager& m = *AdManager::instance;
        for (int i = 0; i < count; ++i) {
            m.MgImgList.push_back(std::make_shared<engine::Texture>(i + 1, 1));
            m.MgLinkToList.push_back("market://details?id=com.example.game" + std::to_string(i + 1));
        }
        strip().CreateMGList(count);
    }
    // The instance is looked up on every call because a new run brings a new strip; a kept
    // reference would dangle.
    LCMoreGames& strip() { return *LCMoreGames::instance; }
    // Numbers (from 1) of the entries on show.
    std::vector<int> ShownEntries() {
        std::vector<int> out;
        for (size_t i = 0; i < strip().MGList.size(); ++i) {
            if (strip().MGList[i]->activeInHierarchy()) out.push_back(static_cast<int>(i) + 1);
        }
        return out;
    }
};

TEST_F(LCMoreGamesTest, EachEntryGetsItsPicture) {
    PicturesArrive(3);
    EXPECT_TRUE(strip().IsCreatedMGList);
    EXPECT_EQ(strip().MgListCount, 3);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(strip().MGList[i]->GetComponent<engine::Image>()->texture,
                  AdManager::instance->MgImgList[i]);
    }
}

struct RotationCase {
    const char* name;
    std::optional<int> saved;  // "LastShownMGIndex" before the opening; none when absent
    int shown;                 // entry index the opening shows and saves
};

class LCMoreGamesRotation : public LCMoreGamesTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(LCMoreGamesRotation, OneOpeningShowsTheEntryAfterTheLastShown) {
    const RotationCase& c = GetParam();
    // An absent key is a case of its own, so nothing is written for it.
    if (c.saved) progress::Set(store, progress::LastShownMGIndex, *c.saved);
    PicturesArrive(3);
    strip().Open();
    EXPECT_TRUE(run->Shown("LCMoreGames"));
    EXPECT_EQ(ShownEntries(), (std::vector<int>{c.shown + 1}));
    EXPECT_EQ(progress::Get(store, progress::LastShownMGIndex), c.shown);
}

// A saved index outside the list restarts at 0. For 6 with three entries this is not a plain
// remainder, as (6 + 1) % 3 would give 1.
INSTANTIATE_TEST_SUITE_P(
    LCMoreGamesCases, LCMoreGamesRotation,
    ::testing::Values(RotationCase{"FirstEver", std::nullopt, 0}, RotationCase{"AfterFirst", 0, 1},
                      RotationCase{"AfterSecond", 1, 2}, RotationCase{"WrapsAfterLast", 2, 0},
                      RotationCase{"FromALongerList", 6, 0}, RotationCase{"BrokenSavedIndex", -9, 0}),
    [](const ::testing::TestParamInfo<RotationCase>& info) { return info.param.name; });

TEST_F(LCMoreGamesTest, TheTurnContinuesAcrossRuns) {
    std::vector<int> shown;
    for (int runs = 0; runs < 4; ++runs) {
        // The constructor has already started the first run.
        if (runs > 0) StartLaterRun();
        PicturesArrive(3);
        strip().Open();
        strip().Close();
        strip().Open();
        shown.push_back(progress::Get(store, progress::LastShownMGIndex));
    }
    // Two openings per run show 0 1, 2 0, 1 2 and 0 1, and the second of each pair is what stays
    // saved.
    EXPECT_EQ(shown, (std::vector<int>{1, 0, 2, 1}));
}

TEST_F(LCMoreGamesTest, WithoutMoreGamesPicturesTheStripNeverOpens) {
    strip().Open();
    EXPECT_FALSE(run->Shown("LCMoreGames"));
    EXPECT_FALSE(progress::Has(store, progress::LastShownMGIndex));
}

TEST_F(LCMoreGamesTest, AnEntryOpensItsOwnLink) {
    PicturesArrive(3);
    // With 0 saved, the opening shows index 1, which is the object named Game2.
    progress::Set(store, progress::LastShownMGIndex, 0);
    strip().Open();
    ASSERT_TRUE(run->world.Find("LCMoreGames/Game2")->GetComponent<engine::Button>()->Press());
    // An index past the three links is logged and opens nothing, so only one address is recorded.
    strip().MGBtnClick(5);
    EXPECT_EQ(run->app.openedUrls, (std::vector<std::string>{"market://details?id=com.example.game2"}));
    EXPECT_TRUE(sink.Contains("LCMoreGames: entry 5 has no link"));
}

}  // namespace
}  // namespace boottest
