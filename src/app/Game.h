#pragma once

#include <array>
#include <memory>

#include "app/Config.h"
#include "app/ServiceKnobs.h"
#include "platform/engine/Application.h"
#include "platform/engine/World.h"
#include "platform/prefs/Store.h"
#include "platform/services/ads/SimulatedAdNetworks.h"
#include "platform/services/bridge/DesktopBridge.h"
#include "platform/services/games/SimulatedGames.h"
#include "platform/services/http/DownloadService.h"
#include "platform/services/purchases/SimulatedPurchases.h"
#include "platform/services/push/SimulatedPush.h"
#include "scenes/Scenes.h"

// The composition root of one run: the saved store, the device services and
// the world with every scene of the game registered.
class Game {
public:
    // Which scenes the world gets: the game's own, or none (a tool or a test brings its own).
    enum class Scenes { Game, None };

    // Throws prefs::StoreRefused when a service's store file is no file.
    Game(std::unique_ptr<prefs::Store> store, std::unique_ptr<engine::Application> application,
         RemoteSettings remote = {}, Scenes scenes = Scenes::Game);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    engine::World& world() { return *world_; }
    prefs::Store& store() { return *store_; }
    engine::Application& application() { return *application_; }
    ServiceKnobs& knobs() { return knobs_; }
    ads::SimulatedAdNetworks& adNetworks() { return *adNetworks_; }
    bridge::DesktopBridge& androidBridge() { return *bridge_; }
    purchases::SimulatedPurchases& purchases() { return *purchases_; }
    push::SimulatedPush& push() { return *push_; }
    games::SimulatedGames& games() { return *games_; }
    http::DownloadService& downloads() { return downloads_; }
    // Read by the boot scene when it is built; the knob "http base" may change the address before.
    const RemoteSettings& remote() const { return remote_; }

    // The game's content, read and checked from assets/ the first time it is
    // asked for; throws ContentError when a file is bad. Shared by every run.
    static const GameContent& Content();

    // Gives each service its knobs of the configuration. Returns, for the first
    // one refused, "FILE:LINE: services.NAME.KNOB: problem"; empty when all took.
    std::string SetKnobs(const std::vector<KnobSetting>& knobs);
    // Opens the start-up scene (build position 0) when the game has one.
    void Start();
    // One frame of `realSeconds`: the simulated services and the downloads
    // first (they run on real time, also while an advertisement keeps the
    // world suspended), so that their events reach the game before the frame
    // that reacts to them, then the world; after a frame that changed the
    // scene, a checkpoint of every store.
    void Frame(float realSeconds);

private:
    // The game's own store and the services' stores, the whole data folder.
    std::array<prefs::Store*, 4> stores() const {
        return {store_.get(), purchaseStore_.get(), pushStore_.get(), gamesStore_.get()};
    }

    ServiceKnobs knobs_;  // first in, last out: services reach it until they are gone
    std::unique_ptr<prefs::Store> store_;
    std::unique_ptr<engine::Application> application_;
    RemoteSettings remote_;
    http::DownloadService downloads_;  // outlives the world, whose routines await its downloads
    std::unique_ptr<ads::SimulatedAdNetworks>
        adNetworks_;                                 // outlives the world, whose components hold its clients
    std::unique_ptr<bridge::DesktopBridge> bridge_;  // outlives the world, whose components listen on it
    // The services' own saved data: files next to the game's when it saves to
    // disk, in memory when it does not.
    std::unique_ptr<prefs::Store> purchaseStore_;
    std::unique_ptr<prefs::Store> pushStore_;
    std::unique_ptr<prefs::Store> gamesStore_;
    // These three outlive the world, whose components hold their clients.
    std::unique_ptr<purchases::SimulatedPurchases> purchases_;
    std::unique_ptr<push::SimulatedPush> push_;
    std::unique_ptr<games::SimulatedGames> games_;
    std::unique_ptr<engine::World> world_;
    bool checkpointDue_ = false;  // a scene was loaded this frame
};
