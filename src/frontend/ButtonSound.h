#pragma once

#include "platform/engine/Component.h"

// Plays a sound from the audio manager's list when the finger goes down on
// the button of its object, before the press is complete, so the click is
// heard at once.
class ButtonSound : public engine::Component {
public:
    int sound = 0;  // entry of the sound list, set per button in the scene

protected:
    void Awake() override;  // hooks the pointer-down of the object's button
};
