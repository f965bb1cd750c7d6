/*
 * Loads notification settings from TOML, first the file in the assets folder and then broken texts
 * written to a temporary folder. The good file must give a duration and parallel lists of texts
 * and coins. A broken one must throw ContentError, with a message that holds the file's path and
 * the field at fault.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TempFolder.h"
#include "scenes/Content.h"
#include "scenes/NotificationContent.h"

namespace {

namespace fs = std::filesystem;

// A valid [app_ids] table shared by the cases. In TOML a bare key after a table header belongs to
// that table, so "duration = 48" has to stand in front of this text, not behind it.
const std::string kIds =
    "[app_ids]\ndriving = \"00000000-0000-4000-8000-000000000001\"\n"
    "simulation = \"00000000-0000-4000-8000-000000000002\"\nracing = "
    "\"00000000-0000-4000-8000-000000000003\"\n"
    "casual = \"00000000-0000-4000-8000-000000000004\"\nmatch3 = \"00000000-0000-4000-8000-000000000005\"\n"
    "shared = \"00000000-0000-4000-8000-000000000006\"\n";

TEST(NotificationContentTest, TheShippedFileLoads) {
    NotificationContent content = LoadNotifications(fs::path(COMMANDO_ASSETS_DIR) / "notifications.toml");
    EXPECT_EQ(content.duration, 48);
    EXPECT_EQ(content.texts.size(), 5u);
    // Coins are looked up by the same index as texts, so the two lists must have equal length.
    EXPECT_EQ(content.coins.size(), content.texts.size());
}

// A bad file names the file, the field and the problem, and loads nothing.
TEST(NotificationContentTest, BrokenFilesSayWhereAndWhat) {
    struct Case {
        std::string text;
        std::string field;
    };
    const Case cases[] = {
        {kIds + "[[notification]]\ntext = \"x\"\nreward = \"coins\"\ncoins = 5\n", "duration"},
        {"duration = 48\n" + kIds + "[[notification]]\ntext = \"x\"\nreward = \"gold\"\n", "reward"},
        {"duration = 48\n" + kIds + "[[notification]]\ntext = \"x\"\nreward = \"none\"\ncoins = 5\n",
         "coins"},
        {"duration = 48\n[[notification]]\ntext = \"x\"\nreward = \"none\"\n", "app_ids"},
        {"duration = 48\n" + kIds + "[[notification]]\nreward = \"none\"\n", "text"},
    };
    const testsupport::TempFolder folder("notifications");
    const fs::path file = folder / "notifications.toml";
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the load, and it replaces the text of the previous case.
        std::ofstream(file) << c.text;
        try {
            LoadNotifications(file);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ContentError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.field), std::string::npos) << message;
        }
    }
}

}  // namespace
