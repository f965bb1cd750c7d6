/*
 * Gives CheckSet a list of fields, two of them null, and checks that it logs one error for each
 * null one, in the order of the list.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/SceneReferences.h"

namespace enginetest {
namespace {

TEST(SceneReferencesTest, EachFieldLeftUnsetIsOneErrorNamingItsOwnerAndField) {
    engine::Log::SetStderrEnabled(false);
    engine::CapturingSink log;
    const int set = 0;
    const engine::SceneReference references[] = {
        {&set, "Title"}, {nullptr, "ScoreBoard"}, {nullptr, "Arrow1"}};
    engine::CheckSet("LevelFailed", references);
    // Turned on again before the assertion, which would leave the test early on failure.
    engine::Log::SetStderrEnabled(true);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, "LevelFailed: ScoreBoard is not set in the scene");
    EXPECT_EQ(log.Lines()[1].text, "LevelFailed: Arrow1 is not set in the scene");
}

}  // namespace
}  // namespace enginetest
