#include "app/WindowPlay.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "app/DataFolder.h"
#include "app/HeadlessDriver.h"
#include "platform/desktop/DesktopApplication.h"
#include "platform/desktop/FrontEnd.h"
#include "platform/engine/Log.h"
#include "platform/prefs/SqliteStore.h"

namespace {

namespace fs = std::filesystem;

fs::path SavedDataCopy(const fs::path& file) {
    return file.string() + ".data";
}
fs::path SavedDataCopy(const Recording& recording) {
    return SavedDataCopy(recording.file);
}

// Absolute, with "..", "." and the symbolic links of the part that exists resolved; "a/b/" is "a/b".
fs::path Resolved(const fs::path& path, std::error_code& error) {
    const fs::path absolute = fs::absolute(path, error);
    if (error) return {};
    fs::path resolved = fs::weakly_canonical(absolute, error);
    if (!resolved.has_filename()) resolved = resolved.parent_path();
    return resolved;
}

// Whether `inner` is `outer` or lies inside it, name by name: "a/bc" is not inside "a/b".
bool Within(const fs::path& inner, const fs::path& outer) {
    return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

// The saved data, as the game found it, copied beside the recording, before the game opens it.
std::string CopyForRecording(const Config& config, const Recording& recording, std::ofstream& out) {
    if (std::string problem = EmptyDataFolder(SavedDataCopy(recording)); !problem.empty()) return problem;
    if (std::string problem = CopySavedData(config.dataDir, SavedDataCopy(recording)); !problem.empty())
        return problem;
    // Truncates an earlier recording of the same name, but only once the copy has succeeded.
    out.open(recording.file, std::ios::binary | std::ios::trunc);
    if (!out) return recording.file.string() + ": cannot write the recording";
    return {};
}

// The recording's first lines: how to replay it, the seed and calendar of the
// run, and a new run on the copy of the saved data.
void StartRecording(const Config& config, const Recording& recording, Game& game, std::ofstream& out) {
    const std::chrono::sys_seconds start = game.push().clockStart();
    // The command takes the plain seconds and the date only follows as a comment: 86400 is written
    // as "clock 86400  # 1970-01-02 00:00:00 UTC".
    const std::time_t seconds = start.time_since_epoch().count();
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S UTC", &utc);
    // Seed and clock apply to runs started after them, so they precede `fresh`. The copy goes by
    // its bare file name, since `fresh from` looks beside the script.
    out << "# commando played in its window, recorded for the headless driver. Replay it with\n"
        << "#   commando --headless" << (recording.config.empty() ? "" : " --config " + recording.config)
        << " --data NEW-FOLDER --script " << recording.file.filename().string() << "\n"
        << "# It starts from the saved data beside it, " << SavedDataCopy(recording).filename().string()
        << ".\n"
        << "seed " << config.seed << '\n'
        << "clock " << seconds << "  # " << date << '\n'
        << "fresh from " << SavedDataCopy(recording).filename().string() << '\n';
}

// The frames of a run in the window, one call each, until the player closes
// the window or the game quits itself.
struct WindowLoop {
    desktop::FrontEnd& window;
    std::unique_ptr<Game> game;
    const desktop::DesktopApplication& device;

    bool Step() {
        if (window.closeRequested() || device.quitRequested()) return false;
        const float frame = window.FrameSeconds();
        window.HandleEvents(game->world());
        window.input().BeforeFrame(game->world(), frame);
        game->Frame(frame);
        window.input().AfterFrame(game->world());
        window.Present(game->world());
        return true;
    }
};

}  // namespace

int PlayInWindow(const Config& config, desktop::FrontEnd& window, const Recording* recording) {
    if (std::string problem = PrepareDataFolder(config.dataDir); !problem.empty()) {
        std::cerr << "commando: " << problem << '\n';
        return 2;
    }
    std::ofstream record;
    if (recording) {
        if (std::string problem = CopyForRecording(config, *recording, record); !problem.empty()) {
            std::cerr << "commando: --record: " << problem << '\n';
            return 2;
        }
    }
    std::unique_ptr<prefs::Store> store;
    try {
        store = prefs::SqliteStore::Open(config.dataDir);
    } catch (const std::runtime_error& e) {
        std::cerr << "commando: " << e.what() << '\n';
        return 2;
    }
    auto device = std::make_unique<desktop::DesktopApplication>(config.remote.packageIdentifier, window);
    device->screen().fullScreen = config.window.fullScreen;
    const desktop::DesktopApplication& deviceView = *device;
    std::unique_ptr<Game> game;
    try {
        game = MakeGame(std::move(store), std::move(device), config.remote);
    } catch (const prefs::StoreRefused& e) {
        std::cerr << "commando: " << e.what() << '\n';
        return 2;
    }
    game->world().random().Seed(config.seed);
    game->push().StartClockAt(game->push().clockStart(), config.seed);  // as its recording's replay will
    if (std::string problem = game->SetKnobs(config.knobs); !problem.empty()) {
        std::cerr << problem << '\n';
        return 2;
    }
    window.screenshotFolder = config.dataDir;
    engine::Log::Info("window: " + window.description());

    // A run starts with one frame at the configured rate, as the driver's runs
    // do; a recording's `fresh` makes it again, so it records from the next.
    game->Start();
    const float firstFrame = 1.0f / static_cast<float>(config.fps);
    window.input().BeforeFrame(game->world(), firstFrame);
    game->Frame(firstFrame);
    window.input().AfterFrame(game->world());
    if (recording) {
        StartRecording(config, *recording, *game, record);
        window.input().Record(&record);
    }
    window.FrameSeconds();  // the clock starts with the first frame, not with the loading before it
#ifdef __EMSCRIPTEN__
    // In a page the browser calls each frame from its own loop, and the run
    // never returns: the page ends it.
    auto* running = new WindowLoop{window, std::move(game), deviceView};
    emscripten_set_main_loop_arg(
        [](void* loop) {
            if (!static_cast<WindowLoop*>(loop)->Step()) emscripten_cancel_main_loop();
        },
        running, 0, true);
#endif
    WindowLoop loop{window, std::move(game), deviceView};
    while (loop.Step()) {
    }
    engine::Log::Info("window: " + window.statistics());
    if (recording) {
        window.input().Record(nullptr);
        record << "quit\n";
        record.close();
        if (!record) {
            std::cerr << "commando: --record: " << recording->file.string()
                      << ": the recording could not be written\n";
            return 2;
        }
        engine::Log::Info("window: recorded to " + recording->file.string());
    }
    return 0;
}

std::string RecordingProblem(const fs::path& dataDir, const fs::path& file) {
    const fs::path copy = SavedDataCopy(file);
    std::error_code error;
    const fs::path resolvedCopy = Resolved(copy, error);
    if (error) return copy.string() + ": " + error.message();
    const fs::path resolvedData = Resolved(dataDir, error);
    if (error) return "data folder " + dataDir.string() + ": " + error.message();
    std::string where;
    if (resolvedCopy == resolvedData) {
        where = "is the data folder " + dataDir.string();
    } else if (Within(resolvedCopy, resolvedData)) {
        where = "is inside the data folder " + dataDir.string();
    } else if (Within(resolvedData, resolvedCopy)) {
        where = "holds the data folder " + dataDir.string();
    } else {
        return {};
    }
    return "its copy of the saved data, " + copy.string() + ", " + where +
           "; that copy is emptied and rewritten before the game plays, so it must lie outside the data "
           "folder";
}
