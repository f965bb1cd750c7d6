#pragma once

#include "platform/engine/Component.h"

namespace engine {
class Text;
}

// A caption on the weapon screen inviting the player to watch videos for a
// weapon. Only the words: no views are counted and nothing is unlocked.
class WatchToUnlockWeapon : public engine::Component {
public:
    int TotalViews = 0;                 // videos the caption names; set in the scene
    engine::Text* WatchText = nullptr;  // the caption

protected:
    void Awake() override;
};
