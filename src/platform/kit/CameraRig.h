#pragma once

#include "platform/engine/Component.h"

namespace engine {
class GameObject;
}

namespace kit {

class InputRecord;

// The player's main camera: what it looks through and where its weapons hang.
class CameraRig : public engine::Component {
public:
    static CameraRig* main;

    engine::GameObject* weaponObj = nullptr;  // holds the weapon manager; set by the scene
    const InputRecord* input = nullptr;       // whose aiming down the sights zooms the view; set by the scene
    float fieldOfView = 65;      // degrees, vertical
    float zoomFieldOfView = 40;  // degrees, aiming down the sights

    // What the camera sees through now: zoomed while the player aims down the sights.
    float currentFieldOfView() const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace kit
