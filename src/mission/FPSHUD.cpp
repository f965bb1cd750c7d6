#include "mission/FPSHUD.h"

#include <cstdio>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "progress/Keys.h"
#include "progress/RunState.h"

FPSHUD* FPSHUD::instance = nullptr;

namespace {

constexpr float kSmoothRate = 30;  // frames per second; below it the window keeps growing
constexpr engine::Color kSmooth{0, 1, 0, 1};

}  // namespace

// A scene that carries the counter brings a second one each time it loads;
// the first one stays.
void FPSHUD::Awake() {
    if (instance && instance != this) {
        world().Destroy(gameObject());
        return;
    }
    instance = this;
    world().DontDestroyOnLoad(gameObject());
    progress::Run(world()).ShowFpsCounterAsSaved = [this] { ShowAsSaved(); };
    ShowAsSaved();
}

void FPSHUD::ShowAsSaved() {
    gameObject().SetActive(progress::Get(world().prefs(), progress::ShowFpsCounter) != 0);
}

void FPSHUD::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    progress::Run(world()).ShowFpsCounterAsSaved = nullptr;
}

void FPSHUD::Start() {
    label_ = gameObject().GetComponent<engine::Text>();
    if (!label_) {
        engine::Log::Error("FPSHUD: " + gameObject().Path() + " needs a Text on its own object");
        SetEnabled(false);
        return;
    }
    timeleft = updateInterval;
}

// A slow average stays on screen and is refreshed every frame over a growing
// window until it reaches the smooth rate again. Frames of a stopped game
// carry no rate and are left out.
void FPSHUD::Update() {
    const engine::Time& time = world().time();
    if (time.deltaTime <= 0) return;
    timeleft -= time.deltaTime;
    accum += time.timeScale / time.deltaTime;
    ++frames;
    if (timeleft > 0) return;
    const float average = accum / static_cast<float>(frames);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.2f FPS", average);
    label_->text = buffer;
    if (average < kSmoothRate) {
        label_->color = engine::Color::White();
        return;
    }
    label_->color = kSmooth;
    accum = 0;
    frames = 0;
    timeleft = updateInterval;
}
