#include "platform/engine/Transform.h"

#include "platform/engine/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? (p->rotation() * localRotation).Normalized() : localRotation;
}

void Transform::SetRotation(Quat world) {
    const Transform* p = parent();
    localRotation = p ? (p->rotation().Inverse() * world).Normalized() : world.Normalized();
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Scale(p->lossyScale(), localScale) : localScale;
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    Vec3 dir = target - position();
    if (dir.Length() < 1e-6f) return;
    SetRotation(Quat::LookRotation(dir, worldUp));
}

void Transform::RotateWorld(Vec3 axis, float degrees) {
    SetRotation((Quat::AngleAxis(degrees, axis) * rotation()).Normalized());
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 inParent = localRotation * Scale(localScale, local) + localPosition;
    const Transform* p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* p = parent();
    Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vec3 unrotated = localRotation.Inverse() * (inParent - localPosition);
    auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : 0.0f; };
    return {safeDiv(unrotated.x, localScale.x), safeDiv(unrotated.y, localScale.y),
            safeDiv(unrotated.z, localScale.z)};
}

}  // namespace engine
