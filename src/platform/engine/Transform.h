#pragma once

#include "platform/engine/Math.h"

namespace engine {

class GameObject;

// Position, rotation and scale of an object relative to its parent. World
// values are derived from the parent chain and kept until a local value of
// this transform or of a parent, or a parent, changes: every change goes
// through a setter, which marks the transform and everything under it when
// the value is new.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    // Relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 local) {
        if (SameBits(local, localPosition_)) return;
        localPosition_ = local;
        Changed();
    }
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat local) {
        if (SameBits(local, localRotation_)) return;
        localRotation_ = local;
        Changed();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 local) {
        if (SameBits(local, localScale_)) return;
        localScale_ = local;
        Changed();
    }

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    // World space.
    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }

    // Turns the forward axis towards a world point.
    void LookAt(Vec3 target, Vec3 worldUp = Vec3::Up());
    // Rotates by Euler angles in local space.
    void Rotate(Vec3 degrees) { SetLocalRotation((localRotation_ * Quat::Euler(degrees)).Normalized()); }
    // Rotates about an axis given in world space.
    void RotateWorld(Vec3 axis, float degrees);
    void Translate(Vec3 world) { SetPosition(position() + world); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }

    // Changes whenever a world value derived through this transform may have:
    // its local values or a parent's, or a parent, changed. What keeps a world
    // value keeps this number beside it.
    unsigned long long Version() const {
        Observe();
        return version_;
    }

    // From now on a change of this transform's world values counts in the
    // world's placementChanges(): for what keeps the world values of many.
    void Watch() {
        watched_ = true;
        Observe();
    }

    // A local value of this transform or of a parent, or the parent, changed:
    // this transform and everything under it take new versions.
    void Changed() {
        ++version_;
        if (observed_) ChangeBelow();
    }

private:
    // A version read here or below since the last change here: only then does
    // a change need to give everything under here new versions. Whatever is
    // marked so has its parent marked too.
    void Observe() const {
        if (!observed_) ObserveUp();
    }
    void ObserveUp() const;
    // Something here or below was read: the change reaches everything under here.
    void ChangeBelow();
    GameObject& owner_;
    // Counted for this transform alone: what keeps a world value is of this
    // transform's object, and a count over all of them would make every
    // change in a frame wait for the one before. Beside the local values, as
    // every change reads and writes both.
    unsigned long long version_ = 1;
    mutable bool observed_ = false;
    bool watched_ = false;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
    mutable unsigned long long positionVersion_ = 0;  // of position_; 0: none kept
    mutable Vec3 position_;
    mutable unsigned long long rotationVersion_ = 0;  // of rotation_; 0: none kept
    mutable Quat rotation_;
};

}  // namespace engine
