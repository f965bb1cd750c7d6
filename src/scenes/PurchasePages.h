#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/World.h"

struct SceneServices;

// The purchase side of the boot scene and the store panels: the purchase
// controller over the catalogue, the two offer pages (kept across scenes) and
// the coin packs of a store panel.

// The controller on an object that survives every scene, with the catalogue
// and the service of `services`; without them it logs and sells nothing.
void BuildInAppController(engine::World& world, const SceneServices& services);
// The unlock-all-missions and unlock-all-weapons offer pages, hidden until AdManager opens them.
// With the catalogue of `services` their price labels show the saved prices of its products.
void BuildPurchasePages(engine::World& world, const SceneServices& services);
// The five coin packs of a store panel's board, each "PackN" with its "Buy" button, and the
// no-ads product as "NoAds" with its own.
void BuildCoinPacks(engine::World& world, engine::GameObject& board, engine::Color packColor);
