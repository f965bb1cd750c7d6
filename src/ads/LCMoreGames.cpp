/*
 * Shows one promoted game at a time and remembers which one across runs. CreateMGList hands
 * AdManager's downloaded pictures to the entries by position, Open hides all entries and lets
 * SetMGList reveal the next, and MGBtnClick opens the link at the same position. Entries, pictures
 * and links therefore have to stay in the same order. The saved index is the only state that
 * outlives the run.
 */
#include "ads/LCMoreGames.h"

#include <string>

#include "ads/AdManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "progress/Keys.h"

LCMoreGames* LCMoreGames::instance = nullptr;

void LCMoreGames::Awake() {
    instance = this;
    world().DontDestroyOnLoad(gameObject());
    gameObject().SetActive(false);
}

void LCMoreGames::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void LCMoreGames::CreateMGList(int count) {
    MgListCount = count;
    IsCreatedMGList = true;
    if (!AdManager::instance) return;
    const auto& pictures = AdManager::instance->MgImgList;
    if (pictures.size() > MGList.size()) {
        engine::Log::Error("LCMoreGames: " + std::to_string(pictures.size()) +
                           " more-games pictures but only " + std::to_string(MGList.size()) +
                           " entries; the rest go unshown");
    }
    // Stops at the shorter of the two lists: 7 pictures on a strip of 5 fill entries 0 to 4. An
    // entry that is null or has no image is logged, and the others still get theirs.
    for (size_t i = 0; i < pictures.size() && i < MGList.size(); ++i) {
        engine::Image* image = MGList[i] ? MGList[i]->GetComponentInChildren<engine::Image>(true) : nullptr;
        if (image) {
            image->texture = pictures[i];
        } else {
            engine::Log::Error("LCMoreGames: entry " + std::to_string(i) + " has no picture");
        }
    }
}

void LCMoreGames::Open() {
    // With no pictures the strip stays hidden and the saved turn does not move.
    if (!AdManager::instance || AdManager::instance->MgImgList.empty()) return;
    gameObject().SetActive(true);
    // The entry from the last opening is still active, so all are hidden before the next one is
    // shown.
    for (engine::GameObject* entry : MGList) {
        if (entry) entry->SetActive(false);
    }
    SetMGList();
}

void LCMoreGames::SetMGList() {
    if (MGList.empty()) return;
    prefs::Store& store = world().prefs();
    // With MgListCount 3, a saved 0 gives entry 1, and a saved 2 gives 3, which wraps to 0. While
    // the count is still 0, an index of zero or more also becomes 0.
    int i = progress::Get(store, progress::LastShownMGIndex) + 1;
    if (i >= MgListCount) i = 0;
    // A broken saved index, or more entries counted than the strip holds, starts the turn over.
    if (i < 0 || i >= static_cast<int>(MGList.size())) {
        engine::Log::Warning("LCMoreGames: entry " + std::to_string(i) +
                             " is not on the strip; entry 0 instead");
        i = 0;
    }
    if (engine::GameObject* entry = MGList[static_cast<size_t>(i)]) entry->SetActive(true);
    // Saved even when the entry is null, so an empty slot costs one turn and does not block the
    // rotation.
    progress::Set(store, progress::LastShownMGIndex, i);
}

void LCMoreGames::Close() {
    gameObject().SetActive(false);
}

void LCMoreGames::MGBtnClick(int index) {
    if (!AdManager::instance) return;
    const auto& links = AdManager::instance->MgLinkToList;
    // The links are a list of their own, so the index is checked against their number, not the
    // strip's. With 3 links, index 3 opens nothing.
    if (index < 0 || index >= static_cast<int>(links.size())) {
        engine::Log::Warning("LCMoreGames: entry " + std::to_string(index) + " has no link; nothing opens");
        return;
    }
    world().application().OpenURL(links[static_cast<size_t>(index)]);
}
