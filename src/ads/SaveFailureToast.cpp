/*
 * Checks the store each frame for a failed save, reports the first one it can show and then
 * switches itself off.
 */
#include "ads/SaveFailureToast.h"

#include <string>

#include "ads/AdManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/prefs/Store.h"

void SaveFailureToast::Update() {
    const std::string& failure = world().prefs().saveFailure();
    // A failure found before AdManager exists is not dropped: the watch stays on and tries again
    // next frame.
    if (failure.empty() || !AdManager::instance) return;
    engine::Log::Warning("ads: the player is told the game cannot save: " + failure);
    AdManager::instance->ShowToast("could not save: " + failure);
    // Disabling the component ends its updates; otherwise the toast would be repeated every frame.
    SetEnabled(false);
}
