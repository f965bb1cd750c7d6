#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/models/Model.h"

namespace models {

// Every model a mission draws, read once when the window opens, from the
// folder of models: a skinned body for each kind of enemy, a model for each
// weapon, and the nuclear cell's and the ammunition station's. Each is
// NAME.glb, or NAME.gltf when there is no .glb (an artist's file with its
// buffers and images beside it), NAME being the kind, or the weapon's name in
// small letters with a dash for each space.
struct ModelSet {
    std::map<std::string, Model, std::less<>> enemies;  // by kind
    std::map<std::string, Model, std::less<>> weapons;  // by the weapon's name
    Model cell, station;
    // Every other model of the folder, by its file's name without the ending:
    // the bases' structures and props.
    std::map<std::string, Model, std::less<>> others;
};

std::string ModelName(std::string_view name);  // "Light Machine Gun" -> "light-machine-gun"

// Nothing, with `problem` naming the file and what is wrong with it, when a
// model is missing or broken, or an enemy's lacks one of the body's bones or
// clips; any other model of the folder is read too, and must not be broken.
std::optional<ModelSet> LoadModelSet(const std::filesystem::path& folder,
                                     const std::vector<std::string>& kinds,
                                     const std::vector<std::string>& weapons, std::string& problem);

}  // namespace models
