/*
 * Builds a weapon out of two primitive shapes: a body on the model object and a blade or barrel as
 * its child. Lengths come from the weapon's range, and the child is placed so that it begins where
 * the body ends.
 */
#include "scenes/WeaponModel.h"

#include <cmath>
#include <iterator>

#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Renderer;
using engine::Vec3;

// Steel, olive, sand, graphite, ...: one finish per weapon of a category, in turn.
constexpr Color kFinishes[] = {{0.35f, 0.37f, 0.4f, 1}, {0.33f, 0.36f, 0.22f, 1}, {0.62f, 0.55f, 0.4f, 1},
                               {0.18f, 0.19f, 0.2f, 1}, {0.45f, 0.3f, 0.2f, 1},   {0.25f, 0.5f, 0.7f, 1}};
constexpr Color kBlack{0.1f, 0.1f, 0.1f, 1};

}  // namespace

GameObject& BuildWeaponModel(engine::World& world, GameObject& parent, const std::string& name,
                             const WeaponSpec& spec, WeaponKind kind, std::size_t finishIndex) {
    GameObject& model = world.CreateObject(name, &parent);
    // Wraps around after six weapons: index 6 gets the finish of index 0.
    const Color finish = kFinishes[finishIndex % std::size(kFinishes)];
    if (kind == WeaponKind::Melee) {
        model.AddComponent<Renderer>(Renderer::Shape::Box, Vec3{0.04f, 0.04f, 0.14f}, kBlack);
        GameObject& blade = world.CreateObject("Blade", &model);
        // Half the grip plus half the blade. A range of 2 gives a blade 0.48 long centred at 0.31,
        // reaching from 0.07, the grip's front, to 0.55.
        blade.transform().SetLocalPosition({0, 0, 0.07f + spec.range * 0.12f});
        blade.AddComponent<Renderer>(Renderer::Shape::Box, Vec3{0.01f, 0.05f, spec.range * 0.24f}, finish);
        return model;
    }
    const float length = kind == WeaponKind::Primary ? 0.55f : 0.18f;
    model.AddComponent<Renderer>(Renderer::Shape::Box, Vec3{0.07f, 0.16f, length}, finish);
    GameObject& barrel = world.CreateObject("Barrel", &model);
    // A range of 60 gives a barrel of 0.3; from 120 on it stays at 0.6.
    const float barrelLength = std::fmin(spec.range / 200.0f, 0.6f);
    // For a primary with a 0.3 barrel the centre lies at 0.425, so the barrel starts at 0.275, the
    // receiver's front face.
    barrel.transform().SetLocalPosition({0, 0.04f, (length + barrelLength) / 2});
    // A capsule stands along its y axis: laid down along the receiver.
    barrel.transform().SetLocalRotation(engine::Quat::Euler(90, 0, 0));
    barrel.AddComponent<Renderer>(Renderer::Shape::Capsule, Vec3{0.03f, barrelLength, 0.03f}, kBlack);
    return model;
}
