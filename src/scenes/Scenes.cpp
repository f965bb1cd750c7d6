/*
 * Loads the game's content and tells the world how to build each scene from it. LoadContent
 * gathers the content files into one GameContent; RegisterScenes then stores a builder for each
 * scene under its build order. The builders run later, when the world asks for a scene, and read
 * the content through references, so it must stay in place. Mission scenes also pass through
 * MissionRigs, which turns a rig problem into a logged error and a null pointer.
 */
#include "scenes/Scenes.h"

#include "mission/GameManager.h"
#include "platform/engine/Log.h"
#include "scenes/AdsCheckScene.h"
#include "scenes/BootScene.h"
#include "scenes/LevelSelectionScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/MenuScene.h"
#include "scenes/MissionScene.h"
#include "scenes/ResultScenes.h"
#include "scenes/WeaponSelectionScene.h"

GameContent LoadContent(const std::filesystem::path& assetsDir) {
    GameContent content;
    content.weapons = LoadWeapons(assetsDir / "weapons.toml");
    content.missions = LoadMissions(assetsDir / "missions.toml", GameManager::LevelTargets());
    // Rewards and levels get the number of missions from the same LevelTargets list that the
    // missions are loaded with, so the three agree on how many there are.
    content.rewards =
        LoadRewards(assetsDir / "rewards.toml", static_cast<int>(GameManager::LevelTargets().size()));
    content.levels =
        LoadLevels(assetsDir / "levels.toml", static_cast<int>(GameManager::LevelTargets().size()));
    content.products = LoadProducts(assetsDir / "products.toml");
    content.notifications = LoadNotifications(assetsDir / "notifications.toml");
    content.services = LoadServiceContent(assetsDir / "services.toml");
    // Only the path is stored here; the rig file is opened at the first Get.
    content.rigs = RigLibrary(assetsDir / "models" / "rigs.toml");
    return content;
}

namespace {

// A broken rig file, or one without a rig for some kind of enemy, leaves the mission's
// enemies without bodies: their hit zones stand still where a body at rest would have them,
// and the problem is named.
const RigContent* MissionRigs(const GameContent& content) {
    try {
        const RigContent& rigs = content.rigs.Get();
        // One missing kind gives up the rigs of every kind, not just its own.
        for (const auto& [kind, spec] : content.missions.kinds)
            if (!rigs.count(kind)) throw ContentError("rigs.toml: kinds." + kind + ": missing");
        return &rigs;
    } catch (const ContentError& e) {
        engine::Log::Error(std::string("commando: ") + e.what());
        // Nothing remembers the failure, so the next mission scene tries again and logs again.
        return nullptr;
    }
}

}  // namespace

// The weapon names are kept as the content spells them; ModelNameOf is what turns such a name into
// a model's name.
ModelNames ModelNamesOf(const GameContent& content) {
    ModelNames names;
    for (const auto& [kind, spec] : content.missions.kinds)
        names.kinds.push_back(kind);
    for (const auto* category :
         {&content.weapons.primary, &content.weapons.secondary, &content.weapons.melee})
        for (const WeaponSpec& weapon : *category)
            names.weapons.push_back(weapon.name);
    names.weapons.push_back(content.weapons.grenade.name);
    return names;
}

void RegisterScenes(engine::World& world, const GameContent& content, const SceneServices& services) {
    // The services are copied into the builder because the parameter is gone when it runs; the
    // content is only referred to.
    world.RegisterScene("Boot", buildorder::Boot, [services, &content](engine::World& w) {
        BuildBootScene(w, services, content.weapons);
    });
    world.RegisterScene("Menu", buildorder::Menu, BuildMenuScene);
    world.RegisterScene("WeaponSelection", buildorder::WeaponSelection,
                        [&content](engine::World& w) { BuildWeaponSelectionScene(w, content.weapons); });
    world.RegisterScene("LevelSelection", buildorder::LevelSelection,
                        [&content](engine::World& w) { BuildLevelSelectionScene(w, content.levels); });
    const int themes[] = {buildorder::Theme1, buildorder::Theme2, buildorder::Theme3};
    for (int i = 0; i < 3; ++i) {
        // Themes count from 1 and the array from 0, so i = 0 pairs theme 1 with Theme1. The
        // builder keeps a reference, so the theme must outlive this loop.
        const Theme& theme = ThemeOf(i + 1);
        // MissionRigs is called inside the builder, not at registration, which is what puts off
        // reading the rigs until a mission is built.
        world.RegisterScene(theme.scene, themes[i], [&content, &theme](engine::World& w) {
            BuildMissionScene(w, content.weapons, content.missions, content.levels, theme,
                              MissionRigs(content));
        });
    }
    world.RegisterScene("Loading", buildorder::Loading, BuildLoadingScene);
    world.RegisterScene("LevelComplete", buildorder::LevelComplete,
                        [&content](engine::World& w) { BuildLevelCompleteScene(w, content.rewards); });
    world.RegisterScene("LevelFailed", buildorder::LevelFailed, BuildLevelFailedScene);
    world.RegisterScene("AdsCheckPage", buildorder::AdsCheckPage,
                        [services](engine::World& w) { BuildAdsCheckScene(w, services); });
}
