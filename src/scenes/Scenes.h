#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ads/AdController.h"
#include "platform/engine/World.h"
#include "scenes/Content.h"
#include "scenes/LevelContent.h"
#include "scenes/NotificationContent.h"
#include "scenes/ProductContent.h"
#include "scenes/RigContent.h"
#include "scenes/ServiceContent.h"

namespace bridge {
class AndroidBridge;
}
namespace http {
class DownloadService;
}
namespace purchases {
class PurchaseService;
}
namespace push {
class PushClient;
class WallClock;
}  // namespace push
namespace games {
class GamesClient;
}
struct RemoteSettings;

// Everything the scenes are built from, read once at start-up.
struct GameContent {
    WeaponContent weapons;
    MissionContent missions;
    RewardContent rewards;
    LevelContent levels;
    ProductContent products;            // the purchase catalogue
    NotificationContent notifications;  // the come-back notifications
    ServiceContent services;            // the leaderboard and achievements
    RigLibrary rigs;                    // the enemies' skeletons and clips, read by the first mission
};

// Reads and checks every content file under `assetsDir`, all of them before
// the first run; throws ContentError naming the file, the field and the problem.
GameContent LoadContent(const std::filesystem::path& assetsDir);

// What the window's models are named after: each kind of enemy, and each
// weapon of every category with the grenade last.
struct ModelNames {
    std::vector<std::string> kinds;
    std::vector<std::string> weapons;
};
ModelNames ModelNamesOf(const GameContent& content);

// The build order of the game's scenes. Position 0 is the start-up scene and
// 1 the menu; the rest is ours to choose.
namespace buildorder {
inline constexpr int Boot = 0;
inline constexpr int Menu = 1;
inline constexpr int WeaponSelection = 2;
inline constexpr int LevelSelection = 3;
inline constexpr int Loading = 4;
inline constexpr int Theme1 = 5;
inline constexpr int Theme2 = 6;
inline constexpr int Theme3 = 7;
inline constexpr int LevelComplete = 8;
inline constexpr int LevelFailed = 9;
inline constexpr int AdsCheckPage = 10;
}  // namespace buildorder

// The services of one run that the scenes wire into their objects. Each one
// outlives the world.
struct SceneServices {
    AdController::AdNetworks adNetworks;                 // the three advertisement clients
    bridge::AndroidBridge* bridge = nullptr;             // toasts, web pages and sharing
    http::DownloadService* downloads = nullptr;          // the remote configuration and its pictures
    const RemoteSettings* remote = nullptr;              // read when the boot scene is built, not before
    purchases::PurchaseService* purchases = nullptr;     // the store the purchase controller sells through
    const ProductContent* products = nullptr;            // the catalogue it registers
    push::PushClient* push = nullptr;                    // come-back notifications
    const push::WallClock* deviceClock = nullptr;        // the device's date, which they are planned in
    const NotificationContent* notifications = nullptr;  // their texts, rewards and period
    games::GamesClient* games = nullptr;                 // sign-in, leaderboard and achievements
    const ServiceContent* gameServices = nullptr;        // their identifiers
    std::string lostSavesNotice;                         // told at the first screen; empty: nothing was lost
};

// Registers every scene the game has with the world. `content` must outlive it.
void RegisterScenes(engine::World& world, const GameContent& content, const SceneServices& services);
