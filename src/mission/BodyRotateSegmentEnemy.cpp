#include "mission/BodyRotateSegmentEnemy.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

// The scene sets the body after adding the component: the hold is taken at the start too.
void BodyRotateSegmentEnemy::Start() {
    if (body) body->AddHold(*this);
    if (!body || !body->attached() || rotateSegment < 0 ||
        rotateSegment >= static_cast<int>(body->skeleton().bones.size()))
        engine::Log::Error("BodyRotateSegmentEnemy: " + gameObject().Path() + " has no bone to hold");
    if (!transform().parent()) {
        engine::Log::Error("BodyRotateSegmentEnemy: " + gameObject().Path() +
                           " has no parent to take angles from");
    }
}

void BodyRotateSegmentEnemy::OnEnable() {
    if (body) body->AddHold(*this);
}

void BodyRotateSegmentEnemy::OnDisable() {
    if (body) body->RemoveHold(*this);
}

// An enemy that only turns about the vertical (no x or z in its turn) has x and z angles of 0
// whichever way it faces: its angles are not worked out.
engine::Quat BodyRotateSegmentEnemy::HeldTurn() const {
    const engine::Transform* parent = transform().parent();
    const engine::Quat turn = parent ? parent->localRotation() : engine::Quat::Identity();
    const engine::Vec3 angles = turn.x == 0 && turn.z == 0 ? engine::Vec3{} : parent->localEulerAngles();
    return engine::Quat::Euler(segmentRotateDegree, angles.x, angles.z);
}
