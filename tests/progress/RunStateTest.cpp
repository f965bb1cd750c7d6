#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/World.h"
#include "platform/prefs/Store.h"
#include "progress/RunState.h"

namespace {

// A run's state outlasts its scenes and goes with its world: the next run,
// on the same saved data, starts from the defaults.
TEST(RunStateTest, LastsAsLongAsItsRunAndNoLonger) {
    prefs::MemoryStore store;
    engine::ScriptedApplication app;
    {
        engine::World first(store, app);
        first.RegisterScene("Menu", 1, [](engine::World&) {});
        progress::RunState& state = progress::Run(first);
        state.SoundOn = false;
        state.LevelToLoad = "Theme2";
        state.lastMission = {4, 12, 3};
        first.LoadScene("Menu");
        first.Step(0.1f);
        EXPECT_EQ(&progress::Run(first), &state);
        EXPECT_FALSE(progress::Run(first).SoundOn);
        EXPECT_EQ(progress::Run(first).LevelToLoad, "Theme2");
        EXPECT_EQ(progress::Run(first).lastMission.enemiesKilled, 12);
    }
    engine::World second(store, app);
    const progress::RunState& fresh = progress::Run(second);
    EXPECT_TRUE(fresh.SoundOn);
    EXPECT_EQ(fresh.LevelToLoad, "Menu");
    EXPECT_EQ(fresh.lastMission.level, 0);
    EXPECT_EQ(fresh.lastMission.enemiesKilled, 0);
    EXPECT_EQ(fresh.lastMission.headShots, 0);
}

}  // namespace
