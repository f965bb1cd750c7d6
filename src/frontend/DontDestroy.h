#pragma once

#include "platform/engine/Component.h"

// Keeps its object, with the object's whole tree, alive across scene changes.
class DontDestroy : public engine::Component {
protected:
    void Awake() override;
};
