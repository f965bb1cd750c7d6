/*
 * Works out where assets are read from and where the player's files go. Start-up calls
 * UseAssetsDir, which accepts a folder only if both content files are in it and then stores it in
 * one process-wide path that AssetsDir hands out. The folders for saves and configuration are
 * computed afresh from the environment on each call and are not created here.
 */
#include "app/Folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A local static is built on first use, so it is ready even for a caller that runs during static
// initialisation.
fs::path& Assets() {
    static fs::path folder = COMMANDO_ASSETS_DIR;
    return folder;
}

fs::path Home() {
    // An empty HOME counts as unset; the user database comes next, and the working directory is
    // the last resort.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return user->pw_dir;
    return fs::current_path();
}

// The base directories' rule: a variable that is unset, empty or not an
// absolute path is ignored, and the folder under the home folder is used.
fs::path BaseDir(const char* variable, const fs::path& underHome) {
    if (const char* value = std::getenv(variable); value && *value && fs::path(value).is_absolute())
        return value;
    return Home() / underHome;
}

}  // namespace

const fs::path& AssetsDir() {
    return Assets();
}

void SetAssetsDir(fs::path folder) {
    Assets() = std::move(folder);
}

bool HoldsAssets(const fs::path& folder) {
    // The error_code overloads turn an unreadable or missing path into a plain false instead of an
    // exception.
    std::error_code error;
    return fs::is_regular_file(folder / "commando.toml", error) &&
           fs::is_regular_file(folder / "missions.toml", error);
}

fs::path FindAssetsDir(const fs::path& executable, std::vector<fs::path>& looked) {
    looked.clear();
    std::error_code error;
    // Links are resolved first, so a link elsewhere still leads to the real installation. Two
    // steps up from /usr/bin/commando is /usr, which gives /usr/share/commando.
    fs::path installed =
        fs::weakly_canonical(executable, error).parent_path().parent_path() / "share" / "commando";
    for (const fs::path& folder : {installed, fs::path(COMMANDO_ASSETS_DIR)}) {
        looked.push_back(folder);
        if (HoldsAssets(folder)) return folder;
    }
    return {};
}

std::string UseAssetsDir(const std::optional<std::string>& named, const char* argv0) {
    if (named) {
        // A named folder that fails the check is an error, with no fallback to the search, and the
        // current folder stays in use.
        if (!HoldsAssets(*named))
            return "--datadir " + *named +
                   ": not the game's assets (no commando.toml and missions.toml there)";
        SetAssetsDir(*named);
        return {};
    }
    std::error_code error;
    // On Linux this link names the running program, whatever argv0 says and wherever it was
    // started from.
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error) executable = argv0;
    std::vector<fs::path> looked;
    fs::path found = FindAssetsDir(executable, looked);
    if (found.empty()) {
        std::string problem = "cannot find the game's assets (looked in";
        for (const fs::path& folder : looked)
            problem += ' ' + folder.string();
        return problem + "); name their folder with --datadir DIR";
    }
    SetAssetsDir(std::move(found));
    return {};
}

fs::path DefaultDataDir() {
    return BaseDir("XDG_DATA_HOME", ".local/share") / "commando";
}

fs::path UserConfigFile() {
    return BaseDir("XDG_CONFIG_HOME", ".config") / "commando" / "commando.toml";
}
