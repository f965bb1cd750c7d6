/*
 * Carries the player into the next scene. Start takes the name left in the run state, begins the
 * background load, and Update copies the load's progress to the label and the bar. The name is
 * read once, so setting it after this screen has opened has no effect on the running load.
 */
#include "frontend/Loading.h"

#include <cmath>

#include "frontend/AudioManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneReferences.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "progress/RunState.h"

namespace {

// A name the build does not hold would leave the screen waiting for ever; the menu always exists.
constexpr const char* kFallbackScene = "Menu";

// The parity test matters only for exact halves: 12.5 stays at 12, which is even, while 37.5 goes
// up from the odd 37 to 38.
long RoundHalfToEven(double value) {
    double lower = std::floor(value);
    double fraction = value - lower;
    long whole = static_cast<long>(lower);
    if (fraction > 0.5 || (fraction == 0.5 && whole % 2 != 0)) ++whole;
    return whole;
}

}  // namespace

std::string& Loading::LevelToLoad(engine::World& world) {
    return progress::Run(world).LevelToLoad;
}

std::string Loading::ProgressText(float progress) {
    return std::to_string(RoundHalfToEven(progress * 100.0f)) + "%";
}

void Loading::Start() {
    if (AudioManager::instance) AudioManager::instance->StopMusic(true);
    std::string scene = LevelToLoad(world());
    if (!world().HasScene(scene)) {
        engine::Log::Error("Loading: no scene named '" + scene + "'; loading \"" + kFallbackScene +
                           "\" instead");
        scene = kFallbackScene;
    }
    loader = world().LoadSceneAsync(scene, *this);
    const engine::SceneReference references[] = {{LoadingBar, "LoadingBar"}, {loadingText, "loadingText"}};
    engine::CheckSet("Loading", references);
}

void Loading::Update() {
    // Without a load there is no progress to read, so the label and bar keep what they show.
    if (!loader) return;
    float progress = loader->progress();
    if (loadingText) loadingText->text = ProgressText(progress);
    if (LoadingBar) LoadingBar->fillAmount = progress;
}
