#pragma once

#include "platform/engine/Component.h"

namespace engine {
class GameObject;
}

// The slide-in of a mission-complete page: two titles drop in and two
// arrows slide in from the sides, each back to where the scene placed it.
class MissionComletePage : public engine::Component {
public:
    engine::GameObject* Title1 = nullptr;  // set by the scene
    engine::GameObject* Title2 = nullptr;
    engine::GameObject* Arrow1 = nullptr;
    engine::GameObject* Arrow2 = nullptr;

protected:
    void Start() override;
};
