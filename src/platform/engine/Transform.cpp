/*
 * Derives world values by recursing up the parent chain, and turns world-space writes into local
 * ones that pass through the setters. Position and rotation are kept beside the version they were
 * computed at. Reading marks the chain upwards as observed, and a change hands new versions
 * downwards only where that mark stands.
 */
#include "platform/engine/Transform.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

// Nothing unmarked was read since its last change: every version under it is
// already one that nothing keeps.
void Transform::ChangeBelow() {
    // Cleared first, so further changes before the next read stop at the increment in Changed().
    observed_ = false;
    if (watched_) owner_.world().PlacementChanged();
    for (GameObject* child : owner_.children())
        child->transform().Changed();
}

void Transform::ObserveUp() const {
    for (const Transform* t = this; t && !t->observed_; t = t->parent())
        t->observed_ = true;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    if (!p) return localPosition_;
    // Without the mark, a later change of a parent would not reach version_ and the kept value
    // would pass as current.
    Observe();
    if (version_ != positionVersion_) {
        position_ = p->TransformPoint(localPosition_);
        positionVersion_ = version_;
    }
    return position_;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    if (!p) return localRotation_;
    Observe();
    if (version_ != rotationVersion_) {
        rotation_ = (p->rotation() * localRotation_).Normalized();
        rotationVersion_ = version_;
    }
    return rotation_;
}

void Transform::SetRotation(Quat world) {
    const Transform* p = parent();
    SetLocalRotation(p ? (p->rotation().Inverse() * world).Normalized() : world.Normalized());
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    Vec3 dir = target - position();
    // A target at the transform's own position gives no direction, so the rotation stays.
    if (dir.Length() < 1e-6f) return;
    SetRotation(Quat::LookRotation(dir, worldUp));
}

void Transform::RotateWorld(Vec3 axis, float degrees) {
    SetRotation((Quat::AngleAxis(degrees, axis) * rotation()).Normalized());
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Scale, then rotation, then offset: unrotated, with scale 2 and position x = 5, local x = 1
    // becomes 7.
    Vec3 inParent = localRotation_ * Scale(localScale_, local) + localPosition_;
    const Transform* p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* p = parent();
    Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vec3 unrotated = localRotation_.Inverse() * (inParent - localPosition_);
    // An axis scaled to nearly zero cannot be undone; it yields 0 instead of a huge or infinite
    // value.
    auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

}  // namespace engine
