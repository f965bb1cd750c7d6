#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "scenes/Content.h"

// What the mission selection shows of each mission: its picture and a short
// briefing. Read from assets/levels.toml at start-up and checked there; a bad
// file throws ContentError naming the file, the field and the problem.
struct LevelPage {
    std::string picture;      // sprite name of the mission picture
    std::string description;  // the briefing under it
};

struct LevelContent {
    std::vector<LevelPage> missions;  // mission n is entry n - 1
};

inline constexpr size_t kMaxBriefingLength = 300;  // characters that fit the detail area

// `missions` is how many missions the game has; the file must describe each.
LevelContent LoadLevels(const ContentText& content, int missions);
LevelContent LoadLevels(const std::filesystem::path& file, int missions);
