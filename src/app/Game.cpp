#include "app/Game.h"

#include <chrono>
#include <stdexcept>

#include "app/Folders.h"
#include "platform/engine/Log.h"
#include "platform/prefs/SqliteStore.h"
#include "scenes/NotificationContent.h"
#include "scenes/ProductContent.h"
#include "scenes/ServiceContent.h"

namespace {

// A service keeps its own file next to the game's saved data; a game that
// saves nowhere (tests, tools) gives its services nowhere to save either.
std::unique_ptr<prefs::Store> OpenServiceStore(const prefs::Store& gameStore, std::string_view fileName) {
    const auto* onDisk = dynamic_cast<const prefs::SqliteStore*>(&gameStore);
    if (!onDisk) return std::make_unique<prefs::MemoryStore>();
    try {
        return prefs::SqliteStore::Open(onDisk->file().parent_path(), fileName);
    } catch (const std::runtime_error& e) {
        engine::Log::Error(std::string(e.what()) + "; the service forgets everything when this run ends");
        return std::make_unique<prefs::MemoryStore>();
    }
}

// Read and checked with the rest of the content, once for every run.
const NotificationContent& Notifications() {
    static const NotificationContent content = LoadNotifications(AssetsDir() / "notifications.toml");
    return content;
}

// The game services' identifiers, read and checked once for every run.
const ServiceContent& GameServices() {
    static const ServiceContent content = LoadServiceContent(AssetsDir() / "services.toml");
    return content;
}

// The purchase catalogue, read and checked once for every run.
const ProductContent& Products() {
    static const ProductContent content = LoadProducts(AssetsDir() / "products.toml");
    return content;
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
    knobs_.Register("http", [this](std::string_view knob, std::string_view value) -> std::string {
        if (knob != "base") return "http has no knob '" + std::string(knob) + "'";
        if (std::string problem = RemoteBaseProblem(value); !problem.empty()) return problem;
        remote_.baseUrl = value;
        return {};
    });
    SceneServices services;
    services.adNetworks = {&adNetworks_->admob(), &adNetworks_->unity(), &adNetworks_->ironSource()};
    services.bridge = bridge_.get();
    services.downloads = &downloads_;
    services.remote = &remote_;
    if (scenes == Scenes::Game) {
        services.purchases = purchases_.get();
        services.products = &Products();
        // The simulated store's console lists the catalogue's prices; the "price" knob may change them.
        for (const auto& [id, price] : Products().prices)
            purchases_->SetPrice(id, price);
    }
    services.push = push_.get();
    services.deviceClock = &push_->clock();
    if (scenes == Scenes::Game) services.notifications = &Notifications();
    services.games = games_.get();
    if (scenes == Scenes::Game) services.gameServices = &GameServices();
    if (scenes == Scenes::Game) RegisterScenes(*world_, Content(), services);
}

const GameContent& Game::Content() {
    static const GameContent content = LoadContent(AssetsDir());
    return content;
}

Game::~Game() = default;

std::string Game::SetKnobs(const std::vector<KnobSetting>& knobs) {
    for (const KnobSetting& knob : knobs) {
        if (std::string problem = knobs_.Set(knob.service, knob.knob, knob.value); !problem.empty())
            return knob.origin + ": services." + knob.service + '.' + knob.knob + ": " + problem;
    }
    return {};
}

void Game::Start() {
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
}
