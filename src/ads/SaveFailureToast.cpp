#include "ads/SaveFailureToast.h"

#include <string>
#include <utility>

#include "ads/AdManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/prefs/Store.h"

void SaveFailureToast::Update() {
    if (!AdManager::instance) return;
    if (!lostSavesNotice.empty()) {
        engine::Log::Warning("ads: the player is told: " + lostSavesNotice);
        AdManager::instance->ShowToast(std::exchange(lostSavesNotice, {}));
    }
    const std::string& failure = world().prefs().saveFailure();
    if (failure.empty() || toldSaveFailure_) return;
    engine::Log::Warning("ads: the player is told the game cannot save: " + failure);
    AdManager::instance->ShowToast("could not save: " + failure);
    toldSaveFailure_ = true;
}
