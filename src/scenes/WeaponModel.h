#pragma once

#include <cstddef>
#include <string>

#include "platform/engine/World.h"
#include "scenes/Content.h"

// The weapons' looks, the same on the weapon screen's turntable and in the
// player's hand: a firearm is a receiver with a barrel as long as its reach
// suggests, a melee weapon a grip with a blade, each in a finish of its own.
enum class WeaponKind { Primary, Secondary, Melee };

// The model on a new object under `parent`, its barrel or blade along +z.
engine::GameObject& BuildWeaponModel(engine::World& world, engine::GameObject& parent,
                                     const std::string& name, const WeaponSpec& spec, WeaponKind kind,
                                     std::size_t finish);
