/*
 * Pins down the text Log makes of a level and a message, and how a CapturingSink is searched
 * afterwards. Messages logged while the sink is alive are kept in order, so a position in the list
 * identifies one of them.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Log.h"

namespace {

using engine::Log;
using engine::LogLevel;

TEST(LogTest, EveryLineIsWrittenWithItsLevelInFront) {
    const struct {
        LogLevel level;
        const char* line;
        const char* written;
    } cases[] = {
        {LogLevel::Info, "loading level 3", "info: loading level 3"},
        {LogLevel::Warning, "Settings: saved MouseSensitivity 7",
         "warning: Settings: saved MouseSensitivity 7"},
        {LogLevel::Error, "----------- Ads Not Activated", "error: ----------- Ads Not Activated"},
        {LogLevel::Info, "", "info: "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Log::Format(c.level, c.line), c.written);
}

TEST(LogTest, ACaptureFindsLinesByTheirTextAndByTheirLevel) {
    engine::CapturingSink log;
    Log::Info("show failed");
    Log::Warning("Unity Ads: show failed: no fill");
    Log::Error("Notification Falied to post");

    EXPECT_EQ(log.Lines()[1].text, "Unity Ads: show failed: no fill");  // captured without the level
    // Find returns the position of the first match at or after the given start, or -1, and a match
    // may begin in the level prefix.
    EXPECT_EQ(log.Find("show failed"), 0);
    EXPECT_EQ(log.Find("show failed", 1), 1);
    EXPECT_EQ(log.Find("warning: "), 1);
    EXPECT_EQ(log.Find("info: show failed", 1), -1);
    EXPECT_EQ(log.Find("error: Notification"), 2);
    EXPECT_FALSE(log.Contains("error: show failed"));
}

}  // namespace
