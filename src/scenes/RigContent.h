#pragma once

#include <filesystem>
#include <map>
#include <optional>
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

// The rigs, read and checked the first time a mission asks for them: the menus
// never need them, and a run that plays no mission never reads them.
class RigLibrary {
public:
    RigLibrary() = default;
    explicit RigLibrary(std::filesystem::path file) : file_(std::move(file)) {}

    // Throws ContentError naming the file, the field and the problem, each time it is asked.
    const RigContent& Get() const;

private:
    std::filesystem::path file_;
    mutable std::optional<RigContent> rigs_;
};
