#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/DataFolder.h"

namespace {

namespace fs = std::filesystem;

// A reinstall empties the game's folder but for the files of the player's
// accounts, side files included.
TEST(DataFolderTest, EmptyingKeepsTheNamedFilesAndTheMark) {
    const testsupport::TempFolder temp("data-folder");
    const fs::path folder = temp / "data";
    ASSERT_EQ(PrepareDataFolder(folder), "");
    for (const char* name : {"prefs.sqlite3", "prefs.sqlite3-wal", "push.sqlite3", "purchases.sqlite3",
                             "purchases.sqlite3-wal", "games.sqlite3"}) {
        std::ofstream(folder / name) << "x";
    }
    ASSERT_EQ(EmptyDataFolder(folder, {"purchases.sqlite3", "games.sqlite3"}), "");
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".commando-data", "games.sqlite3", "purchases.sqlite3",
                                              "purchases.sqlite3-wal"}));
}

// One lock per folder: a second holder is refused, naming the folder, for as
// long as the first holds it, emptying the folder included.
TEST(DataFolderTest, AFolderIsHeldByOneLockUntilItIsLetGo) {
    const testsupport::TempFolder temp("data-folder-lock");
    const fs::path folder = temp / "data";
    {
        DataFolderLock first;
        ASSERT_EQ(first.Take(folder), "");
        EXPECT_TRUE(fs::exists(folder / ".commando-data"));
        DataFolderLock second;
        EXPECT_EQ(second.Take(folder), "data folder " + folder.string() +
                                           " is in use by another game; give this one another --data");
        ASSERT_EQ(EmptyDataFolder(folder), "");
        EXPECT_NE(second.Take(folder), "");
    }
    DataFolderLock later;
    EXPECT_EQ(later.Take(folder), "");
}

}  // namespace
