/*
 * Runs the mission screen around two values: levelToLoad, the 0-based mission pointed at, and
 * LevelsUnlocked, the highest open mission counted from 1. Start points at a mission, reads the
 * unlock state and then dresses the buttons. DisplayLevel moves the pointer, and ShowPointed
 * redraws what depends on both values. LoadLevel compares the same two to choose between starting
 * the mission and offering the purchase.
 */
#include "frontend/LevelSelection.h"

#include <algorithm>
#include <string>

#include "ads/AdManager.h"
#include "frontend/AudioManager.h"
#include "frontend/Loading.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneReferences.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "progress/Keys.h"
#include "progress/Missions.h"
#include "progress/ProductEffects.h"

namespace {

// The values index lvlButtonSprites, so their order must match the order of the sprites set in the
// scene.
enum Face { kLockedFace = 0, kOpenFace = 1, kHighestFace = 2 };

}  // namespace

std::string_view LevelSelection::SceneOf(int level) {
    // Numbers below 1 would reach the default case anyway, but numbers above the last mission
    // would not, so this check is what keeps those on "Theme3". Within the range, mission 4 gives
    // "Theme1", 5 "Theme2" and 6 "Theme3".
    if (level < 1 || level > progress::kMissions) return "Theme3";
    switch (level % 3) {
        case 1:
            return "Theme1";
        case 2:
            return "Theme2";
        default:
            return "Theme3";
    }
}

// ---------------------------------------------------------------- opening

void LevelSelection::Start() {
    engine::World& w = world();
    prefs::Store& store = w.prefs();
    const int missions = static_cast<int>(LevelButtons.size());
    // The saved number counts from 1 while DisplayLevel takes an index. With 20 buttons, a saved 7
    // points at index 7, mission 8, and a saved 20 is turned into index 19 without the
    // out-of-range warning.
    const int selected = progress::Get(store, progress::SelectedLevel);
    if (AdManager::instance) AdManager::instance->RunActions(AdManager::PageType::LvlSelection, selected, 0);

    // The mission played last, read as an index, points at the one after it.
    // After the last mission there is none: the last one stays in view.
    DisplayLevel(selected == missions ? missions - 1 : selected);
    if (AudioManager::instance) AudioManager::instance->StopMusic(false);

    // Written only when the key is absent, so progress already saved is kept.
    if (!progress::Has(store, progress::LevelsUnlocked)) {
        progress::Set(store, progress::LevelsUnlocked, 1);
        engine::Log::Info("LevelSelection: first visit, \"LevelsUnlocked\" = 1");
    }
    LevelsUnlocked = progress::Get(store, progress::LevelsUnlocked);
    // "LevelsUnlocked" reaches 21 once mission 20 is won; only existing overlays are hidden.
    const int open = std::min(LevelsUnlocked, static_cast<int>(locks.size()));
    // A count of 0 or less skips the loop and leaves the overlays as the scene set them.
    for (int n = 1; n <= open; ++n) {
        if (engine::GameObject* lock = locks[static_cast<size_t>(n - 1)]) lock->SetActive(false);
    }

    // Sized before the loop so that entry n - 1 can be written directly; an unset button leaves a
    // null in its place and does not shift the labels after it.
    levelTexts.assign(LevelButtons.size(), nullptr);
    for (int n = 1; n <= missions; ++n) {
        engine::Image* button = LevelButtons[static_cast<size_t>(n - 1)];
        if (!button) {
            engine::ReportUnset("LevelSelection", "LevelButtons[" + std::to_string(n - 1) + "]");
            continue;
        }
        engine::Text* number = button->gameObject().GetComponentInChildren<engine::Text>(true);
        levelTexts[static_cast<size_t>(n - 1)] = number;
        if (number) number->text = std::to_string(n);
        // With LevelsUnlocked at 4, missions 1 to 3 get the open face, 4 the highest and 5 onward
        // the locked one. Once the value is past the last button, no button has the highest face.
        const Face face = n > LevelsUnlocked ? kLockedFace : n == LevelsUnlocked ? kHighestFace : kOpenFace;
        button->sprite = lvlButtonSprites[face];
    }
    // Pointed at before the unlock state was read: the lock note waits for it.
    ShowPointed();
}

// ---------------------------------------------------------------- buttons

void LevelSelection::DisplayLevel(int levelNum) {
    const int missions = static_cast<int>(LevelButtons.size());
    if (missions == 0) {
        engine::Log::Error("LevelSelection: no mission buttons in the scene");
        return;
    }
    // Keeps levelToLoad a valid button index: -1 becomes 0, and 20 with 20 buttons becomes 19.
    const int index = std::clamp(levelNum, 0, missions - 1);
    if (index != levelNum) {
        engine::Log::Warning("LevelSelection: there is no mission at index " + std::to_string(levelNum) +
                             "; showing mission " + std::to_string(index + 1));
    }
    const auto entry = static_cast<size_t>(index);
    // The picture and description lists may be shorter than the button list; the previous picture
    // or text then stays while the title and the pointer move on.
    if (levelImage && entry < levelImages.size()) levelImage->sprite = levelImages[entry];
    if (levelsText && entry < levelsTexts.size()) levelsText->text = levelsTexts[entry];
    if (levelInfoText) levelInfoText->text = "MISSION " + std::to_string(index + 1);
    levelToLoad = index;
    engine::Log::Info("LevelSelection: pointing at mission " + std::to_string(index + 1));
    ShowPointed();
}

void LevelSelection::ShowPointed() {
    for (size_t i = 0; i < selectionFrames.size(); ++i) {
        if (selectionFrames[i]) selectionFrames[i]->SetActive(static_cast<int>(i) == levelToLoad);
    }
    const int mission = levelToLoad + 1;
    // LoadLevel makes the same comparison, so the caption and what the button does agree. The two
    // must be changed together.
    const bool locked = LevelsUnlocked < mission;
    if (lockedNote) lockedNote->SetActive(locked);
    // Missions open one after another, so winning the one before opens this one.
    if (lockedText && locked) {
        lockedText->text = "LOCKED: WIN MISSION " + std::to_string(mission - 1) +
                           " TO OPEN IT,\nOR UNLOCK EVERY MISSION NOW";
    }
    if (playText) playText->text = locked ? "UNLOCK ALL" : "PLAY";
}

void LevelSelection::LoadLevel(int /*level*/) {
    const int mission = levelToLoad + 1;
    if (LevelsUnlocked < mission) {
        engine::Log::Info("purchase all level");
        if (AdManager::instance)
            AdManager::instance->BuyItem(progress::products::kAllMissions, true, nullptr);
    } else {
        // Saved as a number from 1, not as the index; the result screens read it back to know
        // which mission was played.
        progress::Set(world().prefs(), progress::SelectedLevel, mission);
        Loading::LevelToLoad(world()) = std::string(SceneOf(mission));
        world().LoadScene("Loading");
    }
    engine::Log::Info("loading level " + std::to_string(mission));
}

void LevelSelection::Back() {
    world().LoadScene("WeaponSelection");
}
