#pragma once

#include "platform/engine/Component.h"

// The first launch leaves some devices with the system bars over the game;
// switching full-screen mode off and on again a second later clears them.
// Done once per installation: "EnableFullScreen" remembers it.
class FullScreenController : public engine::Component {
public:
    void ShowFullScreen();  // enters full-screen mode and stores "EnableFullScreen" = 1

protected:
    void Awake() override;  // creation: the off-and-on switch, on the first launch only
};
