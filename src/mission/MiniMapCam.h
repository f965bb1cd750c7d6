#pragma once

#include <memory>

#include "platform/engine/Component.h"

namespace engine {
class GameObject;
}

// The minimap's camera: it hangs above the player at its own height and
// tilt and turns with the player's heading. The window front end draws the
// map from this object: where it is and how it looks from its transform,
// how much ground it takes in from `orthographicSize`.
class MiniMapCam : public engine::Component {
public:
    engine::GameObject* target = nullptr;  // followed: the kit's weapon object, taken 0.1 s after start
    float orthographicSize = 40;           // metres of ground from the map's top edge to its bottom

protected:
    void Start() override;
    void Update() override;

private:
    void FindTarget();

    std::weak_ptr<void> targetAlive_;  // of the target found; it may go before the camera does
};
