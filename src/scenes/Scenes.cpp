#include "scenes/Scenes.h"

#include "mission/GameManager.h"
#include "scenes/MissionScene.h"

GameContent LoadContent(const std::filesystem::path& assetsDir) {
    GameContent content;
    content.weapons = LoadWeapons(assetsDir / "weapons.toml");
    content.missions = LoadMissions(assetsDir / "missions.toml", GameManager::LevelTargets());
    return content;
}

void RegisterScenes(engine::World& world, const GameContent& content) {
    const int themes[] = {buildorder::Theme1, buildorder::Theme2, buildorder::Theme3};
    for (int i = 0; i < 3; ++i) {
        const Theme& theme = ThemeOf(i + 1);
        world.RegisterScene(theme.scene, themes[i], [&content, &theme](engine::World& w) {
            BuildMissionScene(w, content.weapons, content.missions, theme);
        });
    }
}
