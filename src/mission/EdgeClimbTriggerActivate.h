#pragma once

#include "platform/engine/Component.h"

namespace kit {
class BoxCollider;
}

// A trigger volume that switches on an edge-climbing trigger the first time
// anything touches it, and leaves it on.
class EdgeClimbTriggerActivate : public engine::Component {
public:
    kit::BoxCollider* triggerToActivate = nullptr;  // the edge-climbing trigger; set by the scene

protected:
    void OnTriggerEnter(engine::GameObject& other) override;
};
