#pragma once

#include "platform/engine/World.h"

struct SceneServices;

// The ads-check test page, scene "AdsCheckPage": one button per load and show
// of each network through the test adapter, for trying the networks by hand.
// The game's own screens do not lead here; the driver's `load` does.
void BuildAdsCheckScene(engine::World& world, const SceneServices& services);
