/*
 * Builds the whole set of models from one folder, giving up at the first that fails. Enemies,
 * weapons and two fixed models are loaded by name; the folder is then scanned for model files
 * nobody asked for by name. Enemies must also pass a check of their bones and clips. A failed load
 * or check returns nothing and leaves the reason in `problem`.
 */
#include "platform/desktop/models/ModelSet.h"

#include <cctype>
#include <set>

#include "platform/kit/Skeleton.h"

namespace models {

// Works byte by byte, so the length is kept and neighbouring dashes are not merged: "Mk. 2"
// becomes "mk--2".
std::string ModelName(std::string_view name) {
    std::string out;
    for (char c : name)
        out += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '-';
    return out;
}

namespace {

// With neither file there, the .glb path is returned, so the load fails and reports that name.
std::filesystem::path ModelFile(const std::filesystem::path& folder, const std::string& name) {
    std::filesystem::path file = folder / (name + ".glb");
    std::error_code error;
    if (!std::filesystem::exists(file, error) && std::filesystem::exists(folder / (name + ".gltf"), error))
        file = folder / (name + ".gltf");
    return file;
}

std::optional<Model> Load(const std::filesystem::path& folder, const std::string& name,
                          std::string& problem) {
    return LoadModel(ModelFile(folder, name), problem);
}

// Empty when the body can be used; otherwise the first thing lacking, without the file's name,
// which the caller puts in front.
std::string BodyProblem(const Model& model) {
    if (model.joints.empty()) return "the model has no skin";
    for (std::string_view bone : kit::kBodyBones)
        if (model.FindJoint(bone) < 0) return "the skin has no bone '" + std::string(bone) + "'";
    for (std::string_view clip : kit::kBodyClips)
        if (!model.FindClip(clip)) return "there is no animation '" + std::string(clip) + "'";
    return {};
}

}  // namespace

std::optional<ModelSet> LoadModelSet(const std::filesystem::path& folder,
                                     const std::vector<std::string>& kinds,
                                     const std::vector<std::string>& weapons, std::string& problem) {
    ModelSet set;
    for (const std::string& kind : kinds) {
        std::optional<Model> model = Load(folder, kind, problem);
        if (!model) return std::nullopt;
        if (std::string body = BodyProblem(*model); !body.empty()) {
            problem = ModelFile(folder, kind).string() + ": " + body;
            return std::nullopt;
        }
        set.enemies.emplace(kind, std::move(*model));
    }
    for (const std::string& weapon : weapons) {
        std::optional<Model> model = Load(folder, ModelName(weapon), problem);
        if (!model) return std::nullopt;
        set.weapons.emplace(weapon, std::move(*model));
    }
    for (auto [name, slot] :
         {std::pair{"nuclear-cell", &set.cell}, std::pair{"ammo-station", &set.station}}) {
        std::optional<Model> model = Load(folder, name, problem);
        if (!model) return std::nullopt;
        *slot = std::move(*model);
    }
    // Weapons go in by their file names rather than their display names, because the scan below
    // compares file stems.
    std::set<std::string> named(kinds.begin(), kinds.end());
    for (const std::string& weapon : weapons)
        named.insert(ModelName(weapon));
    named.insert({"nuclear-cell", "ammo-station"});
    std::error_code error;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().stem().string();
        const std::string ending = entry.path().extension().string();
        // A stem already in `others` is skipped: where a.glb and a.gltf both exist, whichever is
        // met first loads the .glb, and the other adds nothing.
        if ((ending != ".glb" && ending != ".gltf") || named.contains(name) || set.others.contains(name))
            continue;
        std::optional<Model> model = Load(folder, name, problem);
        if (!model) return std::nullopt;
        set.others.emplace(name, std::move(*model));
    }
    return set;
}

}  // namespace models
