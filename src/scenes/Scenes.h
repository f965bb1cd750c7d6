#pragma once

#include <filesystem>

#include "platform/engine/World.h"
#include "scenes/Content.h"

// Everything the scenes are built from, read once at start-up.
struct GameContent {
    WeaponContent weapons;
    MissionContent missions;
};

// Reads and checks the content under `assetsDir`; throws ContentError naming
// the file, the field and the problem.
GameContent LoadContent(const std::filesystem::path& assetsDir);

// The build order of the game's scenes. Position 0 is the start-up scene and
// 1 the menu; the rest is ours to choose.
namespace buildorder {
inline constexpr int Theme1 = 5;
inline constexpr int Theme2 = 6;
inline constexpr int Theme3 = 7;
}  // namespace buildorder

// Registers every scene the game has with the world. `content` must outlive it.
void RegisterScenes(engine::World& world, const GameContent& content);
