#pragma once

#include "frontend/WeaponSelection.h"
#include "platform/engine/World.h"
#include "scenes/Content.h"

// The weapon screen "WeaponSelection": a turntable with one model per weapon,
// the category tabs, paging, the buy and continue buttons, a stats
// panel per weapon, the hand gun panel and the coin store panel, all filled
// from the same weapon content the missions are built from.
void BuildWeaponSelectionScene(engine::World& world, const WeaponContent& weapons);

// The counts an unlock-all-weapons purchase covers (WeaponSelection::UnlockAllGunsFromPurchase).
WeaponCounts WeaponCountsOf(const WeaponContent& weapons);
