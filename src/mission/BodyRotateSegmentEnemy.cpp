/*
 * Overwrites one bone's local angles each frame with a fixed pitch and two angles of the parent;
 * without bone or parent it does nothing.
 */
#include "mission/BodyRotateSegmentEnemy.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

void BodyRotateSegmentEnemy::Start() {
    if (!rotateSegment)
        engine::Log::Error("BodyRotateSegmentEnemy: " + gameObject().Path() + " has no bone to hold");
    if (!transform().parent()) {
        engine::Log::Error("BodyRotateSegmentEnemy: " + gameObject().Path() +
                           " has no parent to take angles from");
    }
}

// Runs after the animation, or the pose would overwrite the held pitch.
void BodyRotateSegmentEnemy::LateUpdate() {
    engine::Transform* parent = transform().parent();
    if (!rotateSegment || !parent) return;
    const engine::Vec3 angles = parent->localEulerAngles();
    // The parent's x angle becomes the bone's y: parent angles {10, 90, 5} and a
    // segmentRotateDegree of 30 give {30, 10, 5}.
    rotateSegment->SetLocalEulerAngles({segmentRotateDegree, angles.x, angles.z});
}
