#pragma once

#include "platform/engine/Component.h"

namespace kit {
class CameraRig;
class EnemyBody;
}  // namespace kit

// Holds one bone of an enemy's body (the upper body, say) at a fixed pitch
// after the animation has posed it each frame. It sits on an object under the
// enemy, whose angles it takes for the bone's other two.
class BodyRotateSegmentEnemy : public engine::Component {
public:
    kit::EnemyBody* body = nullptr;  // the enemy's body; set by the scene
    int rotateSegment = -1;          // the bone to hold, in the body's skeleton
    float segmentRotateDegree = 0;   // its pitch, degrees
    kit::CameraRig* cam = nullptr;   // not read

protected:
    void Start() override;
    void LateUpdate() override;
};
