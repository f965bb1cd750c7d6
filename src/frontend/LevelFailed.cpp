/*
 * Builds the screen after a lost mission: the panel, title and button row are animated in, the
 * level failed sound is played, and the page report follows shortly after. Start copies the saved
 * mission number into level once, and both the delayed report and Retry work from that copy. The
 * buttons change scene or open a link; Retry also leaves a scene name for the loading screen.
 */
#include "frontend/LevelFailed.h"

#include "ads/AdManager.h"
#include "frontend/AudioManager.h"
#include "frontend/LevelComplete.h"
#include "frontend/LevelSelection.h"
#include "frontend/Loading.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneReferences.h"
#include "platform/engine/Tween.h"
#include "platform/engine/World.h"
#include "progress/Keys.h"

namespace {

constexpr int kLevelFailedSound = 5;
constexpr double kAdReportDelay = 0.2;     // seconds from opening to the page report
constexpr float kBoardGrowTime = 1;        // seconds
constexpr float kTitleGrowTime = 0.8f;     // seconds
constexpr float kButtonsRiseFrom = -1500;  // units below where the row rests
constexpr float kButtonsRiseTime = 0.5f;   // seconds

void Grow(engine::TweenSystem& tweens, engine::GameObject* object, float time) {
    if (object) tweens.ScaleFrom(*object, {0, 0, 0}, {.time = time, .ease = engine::Ease::EaseInCubic});
}

}  // namespace

// ---------------------------------------------------------------- opening

void LevelFailed::Start() {
    const engine::SceneReference references[] = {
        {ScoreBoard, "ScoreBoard"}, {buttonsObj, "buttonsObj"}, {Title, "Title"}};
    engine::CheckSet("LevelFailed", references);

    engine::TweenSystem& tweens = world().tweens();
    Grow(tweens, ScoreBoard, kBoardGrowTime);
    if (buttonsObj) {
        // The start is worked out from the height the row rests at, so a row designed at 200 sets
        // out from -1300 and rises back to 200.
        tweens.MoveFrom(*buttonsObj, {.y = buttonsObj->transform().position().y + kButtonsRiseFrom},
                        {.time = kButtonsRiseTime, .ease = engine::Ease::EaseOutExpo});
    }
    level = progress::Get(world().prefs(), progress::SelectedLevel);
    if (AudioManager::instance) {
        AudioManager::instance->StopMusic(true);
        AudioManager::instance->PlaySound(kLevelFailedSound);
    }
    Grow(tweens, Title, kTitleGrowTime);
    Invoke("ShowAd", kAdReportDelay, [this] { ShowAd(); });
}

void LevelFailed::ShowAd() {
    if (AdManager::instance) AdManager::instance->RunActions(AdManager::PageType::LF, level, 0);
}

// ---------------------------------------------------------------- buttons

// The standard rule gives every number a scene, so even a strange saved level retries somewhere.
void LevelFailed::Retry() {
    // The name has to be in place before the scene changes, because the loading screen reads it
    // once in its Start. Saved mission 4 gives "Theme1", and 0 gives "Theme3".
    Loading::LevelToLoad(world()) = LevelSelection::SceneOf(level);
    world().LoadScene("Loading");
}

void LevelFailed::Home() {
    world().LoadScene("Menu");
}

void LevelFailed::mGames() {
    world().application().OpenURL(kPublisherGamesLink);
}
