/*
 * Hooks the button once, at creation, but looks up the audio manager at each press, because the
 * live one can come and go.
 */
#include "frontend/ButtonSound.h"

#include "frontend/AudioManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"

void ButtonSound::Awake() {
    engine::Button* button = gameObject().GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Error("ButtonSound: " + gameObject().Path() + " has no button to sound");
        return;
    }
    button->AddPointerDownListener(Guard([this] {
        if (isActiveAndEnabled() && AudioManager::instance) AudioManager::instance->PlaySound(sound);
    }));
}
