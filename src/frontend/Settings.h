#pragma once

#include "platform/engine/Component.h"

namespace engine {
class GameObject;
}

// The menu's settings panel, on the panel's object: sound on or off for the
// whole game. The choice lasts for the process only; it is never saved.
class Settings : public engine::Component {
public:
    engine::GameObject* soundOnBtn = nullptr;   // shown while sound is on
    engine::GameObject* soundOffBtn = nullptr;  // shown while sound is off
    static bool SoundOn;                        // true when the process starts

    // ------------------------------------------------------------ button handlers
    void ToggleSound();  // flips SoundOn and the master volume with it
    void Close();

protected:
    void Awake() override;  // a panel built while sound is off shows the off button
};
