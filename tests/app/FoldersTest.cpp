/*
 * Checks where the game looks for its folders: saves and the user's configuration follow
 * environment variables, and assets are found relative to the executable. The second test builds a
 * small install tree with bin and share side by side and completes its assets one file at a time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScopedEnv.h"
#include "TempFolder.h"
#include "app/Folders.h"

namespace {

namespace fs = std::filesystem;

TEST(FoldersTest, SavesAndTheUsersConfigurationFollowTheBaseDirectories) {
    const testsupport::ScopedEnv home("HOME", "/home/player");
    const struct {
        const char* value;  // of XDG_DATA_HOME and XDG_CONFIG_HOME; null: unset
        fs::path data, config;
    } cases[] = {
        {"/srv/games", "/srv/games/commando", "/srv/games/commando/commando.toml"},
        {nullptr, "/home/player/.local/share/commando", "/home/player/.config/commando/commando.toml"},
        {"", "/home/player/.local/share/commando", "/home/player/.config/commando/commando.toml"},
        // Relative folders are not allowed there and are ignored.
        {"games", "/home/player/.local/share/commando", "/home/player/.config/commando/commando.toml"},
    };
    for (const auto& c : cases) {
        const testsupport::ScopedEnv data("XDG_DATA_HOME", c.value);
        // Both variables get the same value, so one row covers the data folder and the
        // configuration file.
        const testsupport::ScopedEnv config("XDG_CONFIG_HOME", c.value);
        // A null value must not be streamed as a C string, so it is shown as "unset".
        EXPECT_EQ(DefaultDataDir(), c.data) << (c.value ? c.value : "unset");
        EXPECT_EQ(UserConfigFile(), c.config) << (c.value ? c.value : "unset");
    }
}

TEST(FoldersTest, AnInstalledGameFindsItsAssetsBesideItself) {
    const testsupport::TempFolder prefix("folders");
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "commando");
    std::vector<fs::path> looked;

    // Half an assets folder is none: the source tree's is found instead.
    std::ofstream(prefix / "share" / "commando" / "commando.toml") << "\n";
    // From bin/commando the search goes to share/commando, which still lacks missions.toml, and
    // then to the source tree. looked lists both, in the order tried.
    EXPECT_EQ(FindAssetsDir(prefix / "bin" / "commando", looked), fs::path(COMMANDO_ASSETS_DIR));
    EXPECT_EQ(looked, (std::vector<fs::path>{prefix / "share" / "commando", COMMANDO_ASSETS_DIR}));

    std::ofstream(prefix / "share" / "commando" / "missions.toml") << "\n";
    EXPECT_EQ(FindAssetsDir(prefix / "bin" / "commando", looked), prefix / "share" / "commando");
    EXPECT_TRUE(HoldsAssets(COMMANDO_ASSETS_DIR));
    EXPECT_FALSE(HoldsAssets(prefix.path()));
}

}  // namespace
