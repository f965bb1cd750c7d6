#pragma once

#include "platform/engine/Math.h"

namespace engine {

class GameObject;

// Position, rotation and scale of an object relative to its parent. World
// values are derived from the parent chain and kept until a local value of
// this transform or of a parent, or a parent, changes.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vec3 localPosition;                   // relative to the parent
    Quat localRotation;                   // relative to the parent
    Vec3 localScale = Vec3::One();        // relative to the parent

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    // World space.
    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    Vec3 localEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { localRotation = Quat::Euler(degrees); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }

    // Turns the forward axis towards a world point.
    void LookAt(Vec3 target, Vec3 worldUp = Vec3::Up());
    // Rotates by Euler angles in local space.
    void Rotate(Vec3 degrees) { localRotation = (localRotation * Quat::Euler(degrees)).Normalized(); }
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
    unsigned long long Version() const;

private:
    // The local values and the parent that the version was taken for.
    struct Seen {
        Vec3 localPosition;
        Quat localRotation;
        Vec3 localScale;
        const Transform* parent = nullptr;
        unsigned long long parentVersion = ~0ull;  // none yet: the first look takes a version
    };

    GameObject& owner_;
    mutable Seen seen_;
    mutable unsigned long long version_ = 0;
    mutable unsigned long long positionVersion_ = 0;  // of position_; 0: none kept
    mutable Vec3 position_;
    mutable unsigned long long rotationVersion_ = 0;  // of rotation_; 0: none kept
    mutable Quat rotation_;
};

}  // namespace engine
