#pragma once

#include "platform/engine/Component.h"

namespace engine {
class Transform;
}
namespace kit {
class CameraRig;
}

// Holds one bone of an enemy (the upper body, say) at a fixed pitch after the
// animation has posed it each frame.
class BodyRotateSegmentEnemy : public engine::Component {
public:
    engine::Transform* rotateSegment = nullptr;  // the bone to hold; set by the scene
    float segmentRotateDegree = 0;               // its pitch, degrees
    kit::CameraRig* cam = nullptr;               // not read

protected:
    void Start() override;
    void LateUpdate() override;
};
