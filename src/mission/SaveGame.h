#pragma once

#include "platform/engine/Component.h"

namespace engine {
class Image;
}

// The revive popup's countdown. It sits on the popup, so it runs only while
// the popup is shown; it counts rendered frames, not seconds, and so keeps
// running while the game stands still.
class SaveGame : public engine::Component {
public:
    engine::Image* bar = nullptr;  // countdown bar, filled to saveTime; set by the scene
    float saveTime = 1;            // share of the countdown left

    // Bound to the popup's watch button.
    void WatchVideoToContinue();

protected:
    void OnPostRender() override;
};
