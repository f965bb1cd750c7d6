#pragma once

#include "platform/engine/Component.h"

// On a button that opens the achievements screen of the game services.
class ShowAchHandler : public engine::Component {
protected:
    void Awake() override;  // the first activation attaches the press
};
