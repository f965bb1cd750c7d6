#pragma once

#include <string>
#include <string_view>

#include "platform/engine/World.h"
#include "scenes/Content.h"

// The weapons' looks, the same on the weapon screen's turntable and in the
// player's hand: the window's model of the weapon's name.
enum class WeaponKind { Primary, Secondary, Melee };

// The name of a weapon's model: its name in small letters, a dash for each space ("M4 Carbine":
// "m4-carbine").
std::string ModelNameOf(std::string_view weaponName);

// The model on a new object under `parent`, its grip at the object's origin and its barrel or blade along +z.
engine::GameObject& BuildWeaponModel(engine::World& world, engine::GameObject& parent,
                                     const std::string& name, const WeaponSpec& spec);
