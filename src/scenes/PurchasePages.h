#pragma once

#include <functional>

#include "platform/engine/Math.h"
#include "platform/engine/World.h"

class CoinBalance;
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
// A coin counter "name" (a pill with a coin, the balance in "Money") under `parent`, and its
// "+N COINS" after a rise as `gainName` under `gainParent`, hidden until then.
CoinBalance& BuildCoinCounter(engine::World& world, engine::GameObject& parent, const char* name,
                              engine::Vec2 position, engine::Vec2 size, engine::GameObject& gainParent,
                              const char* gainName, engine::Vec2 gainPosition);
// The board every coin store is laid out on, canvas units.
inline constexpr engine::Vec2 kCoinStoreBoard{900, 540};
// What a coin store's board holds under its title: the player's coins ("Balance", with "+N COINS"
// as "Gain" after a purchase), the five coin packs, each "PackN" with its "Buy" button, the no-ads
// product as "NoAds" with its own, and "Close" at the bottom, calling `close`.
void BuildCoinStore(engine::World& world, engine::GameObject& board, std::function<void()> close);
