#include "frontend/Settings.h"

#include "frontend/AudioManager.h"
#include "frontend/Menu.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

bool Settings::SoundOn = true;

namespace {

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// While sound is on the buttons keep the state the scene designed.
void Settings::Awake() {
    if (!soundOnBtn) engine::Log::Error("Settings: soundOnBtn is not set in the scene");
    if (!soundOffBtn) engine::Log::Error("Settings: soundOffBtn is not set in the scene");
    if (!SoundOn) {
        SetShown(soundOnBtn, false);
        SetShown(soundOffBtn, true);
    }
}

// The listener volume belongs to the world, so it silences every scene after this one too.
void Settings::ToggleSound() {
    engine::Log::Info("Toggle");
    SoundOn = !SoundOn;
    SetShown(soundOnBtn, SoundOn);
    SetShown(soundOffBtn, !SoundOn);
    world().listenerVolume = SoundOn ? 1.0f : 0.0f;
}

void Settings::Close() {
    if (AudioManager::instance) AudioManager::instance->PlaySound(kMenuCloseSound);
    gameObject().SetActive(false);
}
