#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/kit/EnemyBody.h"

namespace kit {
class CameraRig;
}  // namespace kit

// Holds one bone of an enemy's body (the upper body, say) at a fixed pitch
// after the animation has posed it each frame. It sits on an object under the
// enemy, whose angles it takes for the bone's other two. The body asks it for
// the bone's turn whenever it is posed, after the frame's animation: nothing
// is spent on the many frames in which nobody looks at the bones.
class BodyRotateSegmentEnemy : public engine::Component, public kit::BoneHold {
public:
    kit::EnemyBody* body = nullptr;  // the enemy's body; set by the scene
    int rotateSegment = -1;          // the bone to hold, in the body's skeleton
    float segmentRotateDegree = 0;   // its pitch, degrees
    kit::CameraRig* cam = nullptr;   // not read

    // (segmentRotateDegree, the x angle of the parent's local angles, their z angle)
    int heldBone() const override { return rotateSegment; }
    engine::Quat HeldTurn() const override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};
