/*
 * Checks two number rules of mission progress with tables of rows: which mission opens after one
 * is won, and which mission a saved number stands for. The first works on a fresh store for each
 * row, the second on plain integers.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/prefs/Store.h"
#include "progress/Keys.h"
#include "progress/Missions.h"

namespace progresstest {
namespace {

// The mission controller and the results screen both open the next mission through this.
TEST(OpenMissionAfterTest, OpensTheNextMissionFromTheHighestOpenOneAndPastItByTheRule) {
    using progress::Opens;
    struct Row {
        Opens rule;
        int mission, unlockedBefore, unlockedAfter;
    };
    // The rules part where the mission lies beyond the highest open one: mission 5 with 3 open
    // gives 6 under FromHighestOrPast but stays at 3 under FromHighest. Neither lowers the number,
    // and mission 20 still moves it to 21.
    for (const Row& row : {Row{Opens::FromHighestOrPast, 1, 1, 2}, Row{Opens::FromHighestOrPast, 3, 3, 4},
                           Row{Opens::FromHighestOrPast, 2, 4, 4}, Row{Opens::FromHighestOrPast, 1, 5, 5},
                           Row{Opens::FromHighestOrPast, 20, 20, 21}, Row{Opens::FromHighestOrPast, 5, 3, 6},
                           Row{Opens::FromHighest, 3, 3, 4}, Row{Opens::FromHighest, 2, 4, 4},
                           Row{Opens::FromHighest, 20, 20, 21}, Row{Opens::FromHighest, 5, 3, 3}}) {
        SCOPED_TRACE("mission " + std::to_string(row.mission) + " with " +
                     std::to_string(row.unlockedBefore) +
                     (row.rule == Opens::FromHighest ? ", from the highest" : ", from the highest or past"));
        prefs::MemoryStore store;
        progress::Set(store, progress::LevelsUnlocked, row.unlockedBefore);
        // The returned flag must be true just when the saved number changes, so mission 2 with 4
        // open returns false.
        EXPECT_EQ(progress::OpenMissionAfter(store, row.mission, row.rule),
                  row.unlockedAfter != row.unlockedBefore);
        EXPECT_EQ(progress::Get(store, progress::LevelsUnlocked), row.unlockedAfter);
    }
}

TEST(NearestMissionTest, ASavedNumberOutsideTheMissionsTakesTheNearestOne) {
    struct Row {
        int saved, missions, played;
    };
    // With 20 missions, -4 becomes 1 and 25 becomes 20. With no missions there is no range to hold
    // the number to, and 5 comes back unchanged.
    for (const Row& row : {Row{7, 20, 7}, Row{1, 20, 1}, Row{20, 20, 20}, Row{0, 20, 1}, Row{-4, 20, 1},
                           Row{25, 20, 20}, Row{3, 1, 1}, Row{5, 0, 5}}) {
        EXPECT_EQ(progress::NearestMission(row.saved, row.missions), row.played)
            << row.saved << " of " << row.missions;
    }
}

}  // namespace
}  // namespace progresstest
