#pragma once

#include "platform/engine/Component.h"

namespace engine {
class Transform;
}

// A rig that carries the player's position and rotation, for an arrow or a
// camera hung under it.
class ArrowCam : public engine::Component {
public:
    engine::Transform* Player = nullptr;  // what the rig follows; set by the scene

protected:
    void Start() override;
    void Update() override;
};
