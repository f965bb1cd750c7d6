/*
 * Tells the player through AdManager's toast when progress could not be saved. A scene listener
 * notes that a mission has ended, and Update compares the store's failure counters with what was
 * already told, so a lasting failure does not repeat every frame.
 */
#include "ads/SaveFailureToast.h"

#include <string>
#include <utility>

#include "ads/AdManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"
#include "platform/prefs/Store.h"

void SaveFailureToast::Awake() {
    sceneLoaded_ = world().OnSceneLoaded([this](const engine::Scene& scene) {
        missionEnded_ = missionEnded_ || scene.name() == "LevelComplete" || scene.name() == "LevelFailed";
    });
}

void SaveFailureToast::OnDestroy() {
    // The listener captures this object, so it must not outlive it.
    world().RemoveSceneLoaded(sceneLoaded_);
}

void SaveFailureToast::Update() {
    // Returning before anything is consumed keeps the notice and the mission flag until a manager
    // exists.
    if (!AdManager::instance) return;
    if (!lostSavesNotice.empty()) {
        engine::Log::Warning("ads: the player is told: " + lostSavesNotice);
        AdManager::instance->ShowToast(std::exchange(lostSavesNotice, {}));
    }
    const prefs::Store& store = world().prefs();
    const bool first = store.failedSaves() > 0 && !toldFailure_;
    // With one failed group, 1 > 0 tells once and stores 1; only a second failure, 2 > 1, tells
    // again.
    const bool purchaseLost = store.failedGroups() > toldGroups_;
    const bool missionUnsaved = std::exchange(missionEnded_, false) && store.unsavedCount() > 0;
    if (!first && !purchaseLost && !missionUnsaved) return;
    toldFailure_ = true;
    toldGroups_ = store.failedGroups();
    const std::string failure =
        store.saveFailure().empty() ? "the saved data cannot be written" : store.saveFailure();
    engine::Log::Warning("ads: the player is told the game cannot save: " + failure);
    AdManager::instance->ShowToast("could not save: " + failure);
}
