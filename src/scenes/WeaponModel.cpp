/*
 * Derives a model's name from a weapon's name and puts a renderer with that model on a new object.
 */
#include "scenes/WeaponModel.h"

#include <cctype>

#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"

std::string ModelNameOf(std::string_view weaponName) {
    std::string out;
    // Each character gives exactly one, so neighbouring marks are not merged: "No. 5" becomes
    // "no--5". The cast is there because isalnum is undefined for negative values.
    for (char c : weaponName)
        out += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '-';
    return out;
}

engine::GameObject& BuildWeaponModel(engine::World& world, engine::GameObject& parent,
                                     const std::string& name, const WeaponSpec& spec) {
    engine::GameObject& model = world.CreateObject(name, &parent);
    model.AddComponent<engine::Renderer>().model = ModelNameOf(spec.name);
    return model;
}
