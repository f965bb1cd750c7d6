#pragma once

#include "platform/engine/Component.h"

namespace engine {
class GameObject;
}

namespace kit {

// The player's main camera: what it looks through and where its weapons hang.
class CameraRig : public engine::Component {
public:
    static CameraRig* main;

    engine::GameObject* weaponObj = nullptr;  // holds the weapon manager; set by the scene
    float fieldOfView = 65;      // degrees
    float zoomFieldOfView = 40;  // degrees, aiming down the sights

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace kit
