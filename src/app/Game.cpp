#include "app/Game.h"

#include <charconv>
#include <chrono>
#include <span>
#include <stdexcept>
#include <string>

#include "app/Folders.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/SqliteStore.h"
#include "platform/prefs/WriteFaults.h"

namespace {

// A service keeps its own file next to the game's saved data; a game that
// saves nowhere (tests, tools) gives its services nowhere to save either. A
// file that is no file stops the game, as it does for the game's own store.
std::unique_ptr<prefs::Store> OpenServiceStore(const prefs::Store& gameStore, std::string_view fileName) {
    const auto* onDisk = dynamic_cast<const prefs::SqliteStore*>(&gameStore);
    if (!onDisk) return std::make_unique<prefs::MemoryStore>();
    try {
        return prefs::SqliteStore::Open(onDisk->file().parent_path(), fileName);
    } catch (const prefs::StoreRefused&) {
        throw;
    } catch (const std::runtime_error& e) {
        engine::Log::Error(std::string(e.what()) + "; the service forgets everything when this run ends");
        return std::make_unique<prefs::MemoryStore>();
    }
}

// The faults a test puts under the game's own saved data, or under every
// store of the data folder (`disk`); see the README's knobs.
std::string SetStoreFault(prefs::SqliteStore& store, std::span<prefs::Store* const> folder,
                          std::string_view knob, std::string_view value) {
    if (knob == "writes" || knob == "disk") {
        if (value != "ok" && value != "full")
            return std::string(knob) + " takes ok or full, not '" + std::string(value) + "'";
        if (knob == "writes") {
            store.RefuseWrites(value == "full");
            return {};
        }
        for (prefs::Store* each : folder) {
            if (auto* onDisk = dynamic_cast<prefs::SqliteStore*>(each)) onDisk->RefuseWrites(value == "full");
        }
        return {};
    }
    if (knob == "kill_at_write") {
        int n = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
        if (error != std::errc() || end != value.data() + value.size() || n < 1)
            return "kill_at_write takes a count of writes from 1, not '" + std::string(value) + "'";
        prefs::WriteFaults::KillAtWrite(n);
        return {};
    }
    return "prefs has no knob '" + std::string(knob) + "'";
}

// What the player is told at the first screen when a store found at this
// start could not be read; empty when every store could.
std::string LostSavesNotice(std::span<prefs::Store* const> stores) {
    for (const prefs::Store* store : stores) {
        const auto* onDisk = dynamic_cast<const prefs::SqliteStore*>(store);
        if (onDisk && !onDisk->movedAside().empty())
            return "Your saved progress could not be read; a copy was kept in " +
                   onDisk->movedAside().parent_path().string();
    }
    return {};
}

}  // namespace

Game::Game(std::unique_ptr<prefs::Store> store, std::unique_ptr<engine::Application> application,
           RemoteSettings remote, Scenes scenes)
    : store_(std::move(store)),
      application_(std::move(application)),
      remote_(std::move(remote)),
      downloads_(remote_.limits),
      world_(std::make_unique<engine::World>(*store_, *application_)) {
    adNetworks_ = std::make_unique<ads::SimulatedAdNetworks>(*world_);
    bridge_ = std::make_unique<bridge::DesktopBridge>(*world_);
    purchaseStore_ = OpenServiceStore(*store_, "purchases.sqlite3");
    pushStore_ = OpenServiceStore(*store_, "push.sqlite3");
    gamesStore_ = OpenServiceStore(*store_, "games.sqlite3");
    purchases_ = std::make_unique<purchases::SimulatedPurchases>(*world_, *purchaseStore_);
    // The one reading of the system's calendar: the device's clock starts from it.
    push_ = std::make_unique<push::SimulatedPush>(
        *application_, *pushStore_,
        std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
    games_ = std::make_unique<games::SimulatedGames>(*world_, *gamesStore_);
    knobs_.Register("purchases", [this](std::string_view knob, std::string_view value) {
        return purchases_->SetKnob(knob, value);
    });
    knobs_.Register("push", [this](std::string_view knob, std::string_view value) {
        return push_->SetKnob(knob, value);
    });
    knobs_.Register("games", [this](std::string_view knob, std::string_view value) {
        return games_->SetKnob(knob, value);
    });
    for (ads::SimulatedNetwork* network : adNetworks_->networks()) {
        knobs_.Register(network->service(), [network](std::string_view knob, std::string_view value) {
            return network->SetKnob(knob, value);
        });
    }
    if (auto* onDisk = dynamic_cast<prefs::SqliteStore*>(store_.get())) {
        knobs_.Register("prefs", [this, onDisk](std::string_view knob, std::string_view value) {
            return SetStoreFault(*onDisk, stores(), knob, value);
        });
    }
    knobs_.Register("http", [this](std::string_view knob, std::string_view value) -> std::string {
        if (knob != "base") return "http has no knob '" + std::string(knob) + "'";
        if (std::string problem = RemoteBaseProblem(value); !problem.empty()) return problem;
        remote_.baseUrl = value;
        return {};
    });
    // Each scene change is a moment the player does not wait on: the stores'
    // logs are copied into their files once its first frame has saved. The
    // boot scene opens the run, on stores just opened.
    world_->OnSceneLoaded([this](const engine::Scene& scene) { checkpointDue_ = scene.buildIndex() != 0; });
    SceneServices services;
    services.lostSavesNotice = LostSavesNotice(stores());
    services.adNetworks = {&adNetworks_->admob(), &adNetworks_->unity(), &adNetworks_->ironSource()};
    services.bridge = bridge_.get();
    services.downloads = &downloads_;
    services.remote = &remote_;
    if (scenes == Scenes::Game) {
        services.purchases = purchases_.get();
        services.products = &Content().products;
        // The simulated store's console lists the catalogue's prices and names; the "price" knob may
        // change the prices.
        for (const auto& [id, price] : Content().products.prices)
            purchases_->SetPrice(id, price);
        for (const auto& [id, title] : Content().products.titles)
            purchases_->SetTitle(id, title);
    }
    services.push = push_.get();
    services.deviceClock = &push_->clock();
    if (scenes == Scenes::Game) services.notifications = &Content().notifications;
    services.games = games_.get();
    if (scenes == Scenes::Game) services.gameServices = &Content().services;
    if (scenes == Scenes::Game) RegisterScenes(*world_, Content(), services);
}

const GameContent& Game::Content() {
    // Loaded once per process from the folder set at that moment; a later SetAssetsDir does not
    // change it. If loading throws, the static stays uninitialised and the next call tries again.
    static const GameContent content = LoadContent(AssetsDir());
    return content;
}

Game::~Game() = default;

std::string Game::SetKnobs(const std::vector<KnobSetting>& knobs) {
    for (const KnobSetting& knob : knobs) {
        // Stops at the first refusal, and the knobs set before it keep their new values. The
        // origin goes in front, giving a message such as "commando.toml:12: services.http.base:
        // ...".
        if (std::string problem = knobs_.Set(knob.service, knob.knob, knob.value); !problem.empty())
            return knob.origin + ": services." + knob.service + '.' + knob.knob + ": " + problem;
    }
    return {};
}

void Game::Start() {
    // A world without scenes is left as it is, which suits a game built with Scenes::None.
    if (world_->HasScene(0)) world_->LoadScene(0);
}

void Game::Frame(float realSeconds) {
    adNetworks_->Tick(realSeconds);
    bridge_->Tick(realSeconds);
    downloads_.Poll();
    purchases_->Tick();
    push_->Tick(realSeconds);
    games_->Tick();
    world_->Step(realSeconds);
    if (checkpointDue_) {
        checkpointDue_ = false;
        for (prefs::Store* store : stores())
            store->Checkpoint();
    }
}
