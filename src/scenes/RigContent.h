#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/kit/Skeleton.h"
#include "scenes/Content.h"

// Each kind of enemy's skeleton and animation clips (models/rigs.toml), made
// with the models by the same script: the bones the game poses without
// reading a model.
struct Rig {
    kit::Skeleton skeleton;
    std::vector<kit::Clip> clips;
};

using RigContent = std::map<std::string, Rig>;  // by kind

// Every rig holds the body's bones, parents first, and its clips, each keying
// every bone at rising times; anything else throws ContentError.
RigContent LoadRigs(const ContentText& content);
RigContent LoadRigs(const std::filesystem::path& file);
