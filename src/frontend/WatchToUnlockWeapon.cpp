/*
 * Writes the caption once on waking; later changes to TotalViews don't show.
 */
#include "frontend/WatchToUnlockWeapon.h"

#include <string>

#include "platform/engine/Ui.h"

void WatchToUnlockWeapon::Awake() {
    if (WatchText) WatchText->text = "Watch " + std::to_string(TotalViews) + " videos\nto unlock";
}
