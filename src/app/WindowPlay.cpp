#include "app/WindowPlay.h"

#include <iostream>
#include <stdexcept>

#include "app/DataFolder.h"
#include "app/HeadlessDriver.h"
#include "platform/desktop/DesktopApplication.h"
#include "platform/desktop/FrontEnd.h"
#include "platform/engine/Log.h"
#include "platform/prefs/SqliteStore.h"

int PlayInWindow(const Config& config, desktop::FrontEnd& window) {
    if (std::string problem = PrepareDataFolder(config.dataDir); !problem.empty()) {
        std::cerr << "commando: " << problem << '\n';
        return 2;
    }
    std::unique_ptr<prefs::Store> store;
    try {
        store = prefs::SqliteStore::Open(config.dataDir);
    } catch (const std::runtime_error& e) {
        std::cerr << "commando: " << e.what() << '\n';
        return 2;
    }
    auto device = std::make_unique<desktop::DesktopApplication>(config.remote.packageIdentifier);
    device->screen().fullScreen = config.window.fullScreen;
    const desktop::DesktopApplication& deviceView = *device;
    std::unique_ptr<Game> game = MakeGame(std::move(store), std::move(device), config.remote);
    game->world().random().Seed(config.seed);
    if (std::string problem = game->SetKnobs(config.knobs); !problem.empty()) {
        std::cerr << problem << '\n';
        return 2;
    }
    window.screenshotFolder = config.dataDir;
    engine::Log::Info("window: " + window.description());

    game->Start();
    window.FrameSeconds();  // the clock starts with the first frame, not with the loading before it
    while (!window.closeRequested() && !deviceView.quitRequested()) {
        const float frame = window.FrameSeconds();
        window.HandleEvents(game->world(), frame);
        game->Frame(frame);
        window.Present(game->world());
    }
    engine::Log::Info("window: " + window.statistics());
    return 0;
}
