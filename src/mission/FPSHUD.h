#pragma once

#include "platform/engine/Component.h"

namespace engine {
class Text;
}

// A frames-per-second counter that survives scene changes; the text on its
// own object shows the average over each window of game time. The settings
// can hide it.
class FPSHUD : public engine::Component {
public:
    float updateInterval = 0.5f;  // seconds of game time per window
    float accum = 0;              // frame rates summed over the window
    int frames = 0;               // frames in the window
    float timeleft = 0;           // seconds left in the window
    static FPSHUD* instance;      // the counter kept; a later one destroys itself

    // Shows or hides the counter as the saved setting says.
    void ShowAsSaved();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Text* label_ = nullptr;  // on the same object, found at start
};
