#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ui.h"

namespace models {

// A model as the window draws it, read from a glTF 2.0 file (.glb, or .gltf
// with its buffers and images beside it) into plain memory: triangles by
// material, the materials and their decoded textures, and, for a skinned
// model, its joints and animation clips. Nothing here touches the GPU.

struct Vertex {
    engine::Vec3 position;  // a skinned model's in its bind pose
    engine::Vec3 normal;
    float u = 0, v = 0;
    std::array<std::uint8_t, 4> joints{};  // into Model::joints
    std::array<float, 4> weights{1, 0, 0, 0};
};

struct Material {
    std::string name;
    engine::Color colour;  // multiplies the texture
    float metallic = 1, roughness = 1;
    engine::Vec3 emissive;
    int texture = -1;  // into Model::textures, or none
};

struct Primitive {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles
    int material = -1;                   // into Model::materials, or the default grey
};

struct Joint {
    std::string name;
    int parent = -1;  // into Model::joints; -1 for a root
    engine::Vec3 translation;
    engine::Quat rotation;
    engine::Vec3 scale = engine::Vec3::One();
    std::array<float, 16> inverseBind{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major
};

// One animated property of one joint, keyed at `times` (seconds, rising):
// three values a key for a translation or a scale, four (x, y, z, w) for a rotation.
struct Channel {
    enum class Property { Translation, Rotation, Scale };
    int joint = 0;
    Property property = Property::Rotation;
    bool step = false;  // holds each key until the next instead of interpolating
    std::vector<float> times;
    std::vector<float> values;
};

struct Clip {
    std::string name;
    float length = 0;  // seconds: the last key of any channel
    std::vector<Channel> channels;
};

struct Model {
    std::vector<Primitive> primitives;
    // The same model with fewer triangles, for when it is small on the screen:
    // the meshes of the nodes whose names end in "_far". Empty when the file
    // has none, and then `primitives` are drawn at every size.
    std::vector<Primitive> far;
    std::vector<Material> materials;
    std::vector<engine::Texture> textures;  // RGBA8
    std::vector<Joint> joints;              // parents before children; empty for a rigid model
    std::vector<Clip> clips;

    int FindJoint(std::string_view name) const;  // -1 when there is none
    const Clip* FindClip(std::string_view name) const;
    size_t triangles() const;
};

// The model in `file`; nothing, with `problem` saying what is wrong ("FILE:
// problem"), when the file is missing, is not glTF, or holds something that
// cannot be drawn: an index or a joint out of range, a texture that is missing
// or cannot be decoded, a skin naming a node the file does not have.
std::optional<Model> LoadModel(const std::filesystem::path& file, std::string& problem);

}  // namespace models
