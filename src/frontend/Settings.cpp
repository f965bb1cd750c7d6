/*
 * Runs the settings panel, where the saved choices share one path: a button handler writes the
 * next value to the preferences, then ApplyLook reads them all back, applies them to the world and
 * rewrites the captions. Awake calls ApplyLook too, so saved choices take effect without a button
 * press. Sound on or off is different: it lives in the run state, and ToggleSound applies it
 * directly. A speed, volume or graphics level that is not offered is replaced in use, but stays in
 * the preferences until its button is pressed.
 */
#include "frontend/Settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>

#include "frontend/AudioManager.h"
#include "frontend/Menu.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneReferences.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "progress/Keys.h"
#include "progress/RunState.h"

namespace {

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Must stay in ascending order, because ChangeLookSpeed searches it with upper_bound.
constexpr int kLookSpeeds[] = {50, 75, 100, 150, 200};  // percent
constexpr const char* kGraphics[] = {"GRAPHICS: LOW", "GRAPHICS: MEDIUM", "GRAPHICS: HIGH"};
// StepVolume subtracts a fixed 25, so the entries must stay 25 apart, with silence first and full
// volume last.
constexpr int kVolumes[] = {0, 25, 50, 75, 100};  // percent

// A saved volume the panel does not offer (a damaged value) plays at the nearest it does.
int OfferedVolume(prefs::Store& store, const progress::IntKey& key) {
    const int saved = progress::Get(store, key);
    // A saved 60 is 10 away from 50 and 15 from 75, so it plays at 50; -10 gives 0 and 400 gives
    // 100. The distances are taken in long long because subtracting an extreme saved value could
    // overflow an int.
    const int nearest = *std::min_element(std::begin(kVolumes), std::end(kVolumes), [saved](int a, int b) {
        return std::llabs(static_cast<long long>(a) - saved) < std::llabs(static_cast<long long>(b) - saved);
    });
    if (nearest != saved)
        engine::Log::Warning("Settings: saved " + std::string(key.name) + " " + std::to_string(saved) +
                             " is not offered; playing at " + std::to_string(nearest) + "%");
    return nearest;
}

// One step down, and from silence back to full.
void StepVolume(prefs::Store& store, const progress::IntKey& key) {
    const int now = OfferedVolume(store, key);
    // Steps from the offered volume, not the raw saved one: 75 becomes 50, 0 becomes 100, and a
    // saved 60 counts as 50 and becomes 25.
    progress::Set(store, key, now == kVolumes[0] ? kVolumes[std::size(kVolumes) - 1] : now - 25);
}

}  // namespace

bool& Settings::SoundOn(engine::World& world) {
    return progress::Run(world).SoundOn;
}

// While sound is on the buttons keep the state the scene designed.
void Settings::Awake() {
    const engine::SceneReference references[] = {{soundOnBtn, "soundOnBtn"}, {soundOffBtn, "soundOffBtn"}};
    engine::CheckSet("Settings", references);
    if (!SoundOn(world())) {
        SetShown(soundOnBtn, false);
        SetShown(soundOffBtn, true);
    }
    ApplyLook();
}

// A speed the panel does not offer (a damaged saved value) plays at the nearest it does.
void Settings::ApplyLook() {
    int speed = progress::Get(world().prefs(), progress::MouseSensitivity);
    // On a tie min_element keeps the earlier entry, so a saved 125, as far from 100 as from 150,
    // gives the slower 100.
    const int nearest = *std::min_element(
        std::begin(kLookSpeeds), std::end(kLookSpeeds),
        [speed](long long a, long long b) { return std::llabs(a - speed) < std::llabs(b - speed); });
    if (nearest != speed) {
        engine::Log::Warning("Settings: saved MouseSensitivity " + std::to_string(speed) +
                             " is not offered; looking at " + std::to_string(nearest) + "%");
        speed = nearest;
    }
    const bool inverted = progress::Get(world().prefs(), progress::InvertLook) != 0;
    // Percent becomes a factor, 150 giving 1.5. ChangeLookSpeed turns this factor back into
    // percent to find its place in the list.
    world().input().mouseSensitivity = static_cast<float>(speed) / 100;
    world().input().invertLook = inverted;
    if (lookSpeedText) lookSpeedText->text = "LOOK SPEED: " + std::to_string(speed) + "%";
    if (invertLookText) invertLookText->text = inverted ? "INVERT LOOK: ON" : "INVERT LOOK: OFF";
    const bool fps = progress::Get(world().prefs(), progress::ShowFpsCounter) != 0;
    if (fpsCounterText) fpsCounterText->text = fps ? "FPS COUNTER: ON" : "FPS COUNTER: OFF";
    // A damaged saved value draws as finely as the window allows.
    int graphics = progress::Get(world().prefs(), progress::GraphicsQuality);
    // The check also keeps the index into kGraphics below within its three entries.
    if (graphics < 0 || graphics > 2) {
        engine::Log::Warning("Settings: saved GraphicsQuality " + std::to_string(graphics) +
                             " is not offered; drawing at high");
        graphics = 2;
    }
    world().graphicsQuality = graphics;
    if (graphicsText) graphicsText->text = kGraphics[graphics];
    const int music = OfferedVolume(world().prefs(), progress::MusicVolume);
    const int effects = OfferedVolume(world().prefs(), progress::EffectsVolume);
    world().musicVolume = static_cast<float>(music) / 100;
    world().effectsVolume = static_cast<float>(effects) / 100;
    if (musicVolumeText) musicVolumeText->text = "MUSIC: " + std::to_string(music) + "%";
    if (effectsVolumeText) effectsVolumeText->text = "EFFECTS: " + std::to_string(effects) + "%";
}

void Settings::ChangeMusicVolume() {
    StepVolume(world().prefs(), progress::MusicVolume);
    ApplyLook();
}

void Settings::ChangeEffectsVolume() {
    StepVolume(world().prefs(), progress::EffectsVolume);
    ApplyLook();
}

void Settings::ChangeGraphics() {
    // Adding 2 modulo 3 is one step down with a wrap: 2 goes to 1, 1 to 0 and 0 to 2. It starts
    // from the applied quality, which ApplyLook holds to 0..2, so the remainder cannot be
    // negative.
    progress::Set(world().prefs(), progress::GraphicsQuality, (world().graphicsQuality + 2) % 3);
    ApplyLook();
}

void Settings::ChangeLookSpeed() {
    const auto speed = static_cast<int>(std::lround(world().input().mouseSensitivity * 100));
    // Finds the first speed above the current one, so 100 moves on to 150. Above 200 there is
    // none, and the choice wraps to 50.
    const int* next = std::upper_bound(std::begin(kLookSpeeds), std::end(kLookSpeeds), speed);
    progress::Set(world().prefs(), progress::MouseSensitivity,
                  next == std::end(kLookSpeeds) ? kLookSpeeds[0] : *next);
    ApplyLook();
}

void Settings::ToggleInvertLook() {
    // Any nonzero saved value was applied as on, so it is toggled to 0.
    progress::Set(world().prefs(), progress::InvertLook, world().input().invertLook ? 0 : 1);
    ApplyLook();
}

void Settings::ToggleFpsCounter() {
    prefs::Store& store = world().prefs();
    progress::Set(store, progress::ShowFpsCounter,
                  progress::Get(store, progress::ShowFpsCounter) != 0 ? 0 : 1);
    // Runs after the save because it shows the counter by the saved value; when no callback is
    // set, only the caption changes.
    if (auto& show = progress::Run(world()).ShowFpsCounterAsSaved) show();
    ApplyLook();
}

// The listener volume belongs to the world, so it silences every scene after this one too.
void Settings::ToggleSound() {
    engine::Log::Info("Toggle");
    bool& soundOn = SoundOn(world());
    // The reference reaches into the run state, so the flip is kept there at once, and the buttons
    // and the volume below follow the new value.
    soundOn = !soundOn;
    SetShown(soundOnBtn, soundOn);
    SetShown(soundOffBtn, !soundOn);
    // The separate music and effects volumes are left alone, so the chosen levels are still there
    // when sound comes back.
    world().listenerVolume = soundOn ? 1.0f : 0.0f;
}

// Nothing needs storing on the way out, since each handler has already stored its own choice.
void Settings::Close() {
    if (AudioManager::instance) AudioManager::instance->PlaySound(kMenuCloseSound);
    gameObject().SetActive(false);
}
