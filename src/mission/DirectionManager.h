#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The 3D arrow that floats with the player and points at the mission's
// nuclear cell. The rig (this object) follows `Player`; the arrow, a child
// at the rig's height, turns level toward the cell. The cell shows and hides it.
class DirectionManager : public engine::Component {
public:
    engine::Transform* Target = nullptr;     // the cell pointed at, found at start
    engine::Transform* Player = nullptr;     // what the rig follows; set by the scene
    engine::Vec3 LookPos;                    // the point the arrow looks at, every frame
    static DirectionManager* instance;       // the running mission's arrow, set at start
    engine::GameObject* ArrowObj = nullptr;  // the arrow itself; set by the scene

    // Called by the cell.
    void ShowArrow(bool show);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};
