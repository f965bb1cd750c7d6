#pragma once

#include "platform/engine/World.h"

// The rating and sharing pages, each on its own canvas drawn at `sortingOrder`
// and kept across scene changes. Built once, by the boot scene.
void BuildRateSharePages(engine::World& world, int sortingOrder);
