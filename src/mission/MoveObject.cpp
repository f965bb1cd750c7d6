/*
 * Turns a pair of control axes into a horizontal force on the object's rigid body, and logs
 * instead of pushing when an axis is not finite or the body is missing.
 */
#include "mission/MoveObject.h"

#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/kit/Physics.h"

namespace {

constexpr float kForcePerAxis = 1000;  // newtons per unit of axis, before the frame time

}  // namespace

void MoveObject::Move(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        engine::Log::Error("MoveObject.Move: axes " + std::to_string(x) + ", " + std::to_string(y) +
                           " are not numbers; no push");
        return;
    }
    auto* body = gameObject().GetComponent<kit::RigidBody>();
    if (!body) {
        engine::Log::Error("MoveObject: " + gameObject().Path() + " has no rigid body to push");
        return;
    }
    // At 60 frames per second a full axis gives 1000 / 60, about 16.7.
    body->AddForce(engine::Vec3{x, 0, y} * world().time().deltaTime * kForcePerAxis);
}
