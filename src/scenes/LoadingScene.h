#pragma once

#include "platform/engine/World.h"

// The loading screen "Loading": a progress bar and its percentage, driven by
// the Loading component while the next mission scene loads.
void BuildLoadingScene(engine::World& world);
