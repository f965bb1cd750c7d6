#pragma once

#include "platform/kit/InputRecord.h"

namespace kit {
class Player;
}

// Fills the kit's input record on the player object every frame from the
// on-screen touch controls and the engine's named axes and buttons; the HUD's
// buttons call the handlers below. Carries the game's grenade rules: a hint
// in the first two missions, the video offer when none are left.
class InputControl : public kit::InputRecord {
public:
    kit::Player* FPSPlayerComponent = nullptr;  // on the same object, taken at start

    // ------------------------------------------------------------ HUD buttons
    void Fire(bool status);  // true on press, false on release
    void Zoom();             // toggles aiming down the sights
    void Jump(bool status);
    void Crouch();        // toggles, and tells the kit's movement
    void SwitchWeapon();  // 1 -> 2 -> 3 -> 1, the melee slot included
    void GrenadeThrow();  // a press readies a grenade, the next throws it

    // ------------------------------------------------------------ touch controls that push their axes
    void moveMobile(float x, float y);
    void lookMobile(float x, float y);

    // Squared response scaled to a 60 frames-per-second step.
    float AccelerateInput(float value) const;

protected:
    void Start() override;
    void Update() override;

private:
    void ReadDpad();
    void ReadButtons();
};
