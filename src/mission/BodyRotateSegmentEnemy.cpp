#include "mission/BodyRotateSegmentEnemy.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/kit/EnemyBody.h"

void BodyRotateSegmentEnemy::Start() {
    if (!body || !body->attached() || rotateSegment < 0 ||
        rotateSegment >= static_cast<int>(body->skeleton().bones.size()))
        engine::Log::Error("BodyRotateSegmentEnemy: " + gameObject().Path() + " has no bone to hold");
    if (!transform().parent()) {
        engine::Log::Error("BodyRotateSegmentEnemy: " + gameObject().Path() +
                           " has no parent to take angles from");
    }
}

// Runs after the animation, or the pose would overwrite the held pitch.
void BodyRotateSegmentEnemy::LateUpdate() {
    engine::Transform* parent = transform().parent();
    if (!body || !body->attached() || !parent) return;
    const engine::Vec3 angles = parent->localEulerAngles();
    body->Hold(rotateSegment, engine::Quat::Euler(segmentRotateDegree, angles.x, angles.z));
}
