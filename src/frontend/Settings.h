#pragma once

#include "platform/engine/Component.h"

namespace engine {
class GameObject;
class Text;
class World;
}  // namespace engine

// The menu's settings panel, on the panel's object: sound on or off for the
// whole game, a choice that lasts for the run only and is never saved; the
// music's and the effects' volumes under it, the mouse's look in a mission at
// a desktop, speed and way up, the frames-per-second counter, and how finely
// a window draws the missions, saved.
class Settings : public engine::Component {
public:
    engine::GameObject* soundOnBtn = nullptr;    // shown while sound is on
    engine::GameObject* soundOffBtn = nullptr;   // shown while sound is off
    static bool& SoundOn(engine::World& world);  // the run's sound switch, on when a run starts
    engine::Text* lookSpeedText = nullptr;       // "LOOK SPEED: 100%"
    engine::Text* invertLookText = nullptr;      // "INVERT LOOK: OFF"
    engine::Text* fpsCounterText = nullptr;      // "FPS COUNTER: ON"
    engine::Text* graphicsText = nullptr;        // "GRAPHICS: HIGH"
    engine::Text* musicVolumeText = nullptr;     // "MUSIC: 100%"
    engine::Text* effectsVolumeText = nullptr;   // "EFFECTS: 100%"

    // ------------------------------------------------------------ button handlers
    void ToggleSound();      // flips SoundOn and the master volume with it
    void ChangeLookSpeed();  // the next of 50, 75, 100, 150 and 200 percent, after 200 back to 50
    void ToggleInvertLook();
    void ToggleFpsCounter();     // saved; a counter already shown goes or comes back at once
    void ChangeGraphics();       // high, then medium, then low, then high again
    void ChangeMusicVolume();    // 100, 75, 50, 25 and 0 percent, then 100 again
    void ChangeEffectsVolume();  // the same steps
    void Close();

protected:
    void Awake() override;  // a panel built while sound is off shows the off button; the saved look applies

private:
    // The saved look into the world's input, and every saved choice into the panel's labels.
    void ApplyLook();
};
