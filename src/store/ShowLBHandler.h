#pragma once

#include "platform/engine/Component.h"

// On a button that opens the leaderboard screen of the game services.
class ShowLBHandler : public engine::Component {
protected:
    void Awake() override;  // the first activation attaches the press
};
