#pragma once

#include "platform/engine/World.h"

// The main menu: its button groups, the settings, store and story panels and
// the exit prompt, wired to the menu's components. Registered as "Menu", the
// second scene of the build.
void BuildMenuScene(engine::World& world);
