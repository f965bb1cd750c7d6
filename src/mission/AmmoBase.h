#pragma once

#include "platform/engine/Component.h"

class RefillAmmo;

// Marks the base of an ammunition station and names the station on it. It
// does nothing itself.
class AmmoBase : public engine::Component {
public:
    RefillAmmo* Refiller = nullptr;  // the station; set by the scene
};
