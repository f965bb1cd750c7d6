#include "platform/engine/Transform.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

unsigned long long Transform::Version() const {
    const Transform* p = parent();
    const unsigned long long parentVersion = p ? p->Version() : 0;
    if (p != seen_.parent || parentVersion != seen_.parentVersion ||
        !SameBits(localPosition, seen_.localPosition) || !SameBits(localRotation, seen_.localRotation) ||
        !SameBits(localScale, seen_.localScale)) {
        seen_ = {localPosition, localRotation, localScale, p, parentVersion};
        version_ = ++owner_.world().transformVersions_;
    }
    return version_;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    if (!p) return localPosition;
    const unsigned long long version = Version();
    if (version != positionVersion_) {
        position_ = p->TransformPoint(localPosition);
        positionVersion_ = version;
    }
    return position_;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    if (!p) return localRotation;
    const unsigned long long version = Version();
    if (version != rotationVersion_) {
        rotation_ = (p->rotation() * localRotation).Normalized();
        rotationVersion_ = version;
    }
    return rotation_;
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
