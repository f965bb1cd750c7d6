#include "platform/kit/CameraRig.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/kit/InputRecord.h"
#include "platform/kit/Movement.h"

namespace kit {

namespace {

constexpr float kSwayRate = 6;  // of the full sway, per second, on the way up and down
// The weapons hang from the arms, not the head: they follow the eye's sway by half, which
// shows as the weapon's own bob in the view.
constexpr float kWeaponFollows = 0.5f;
constexpr float kShakeFall = 1.4f;    // of the full shake, per second
constexpr float kShakeReach = 0.14f;  // metres the eye jolts at the full shake

}  // namespace

// ---------------------------------------------------------------- the bob

engine::Vec3 HeadBob::Offset(float walked, float sway) const {
    if (stepLength <= 0) return {};
    const float stride = engine::kPi * walked / stepLength;  // a half turn a step
    const float side = std::sin(stride);
    return {sideways * sway * side, -height * sway * side * side, 0};
}

float HeadBob::SwayFor(float groundSpeed, float walkSpeed, bool crouching) const {
    if (walkSpeed <= 0) return 0;
    return std::clamp(groundSpeed / walkSpeed, 0.0f, 1.0f) * (crouching ? crouched : 1.0f);
}

// ---------------------------------------------------------------- the rig

CameraRig* CameraRig::main = nullptr;

void CameraRig::Awake() {
    main = this;
}

void CameraRig::Start() {
    if (weaponObj) weaponRest_ = weaponObj->transform().localPosition();
}

float CameraRig::currentFieldOfView() const {
    return input && input->zoomHold ? zoomFieldOfView : fieldOfView;
}

engine::Vec3 CameraRig::eyePosition() const {
    return transform().TransformPoint(bobOffset_ + shakeOffset_);
}

void CameraRig::Shake(float strength) {
    shake_ = std::max(shake_, engine::Clamp01(strength));
}

void CameraRig::LateUpdate() {
    const float dt = world().time().deltaTime;
    if (shake_ > 0) {
        shake_ = std::max(0.0f, shake_ - kShakeFall * dt);
        // Felt as the square of what is left, so a shake ends softly; jolting along a few
        // unrelated waves rather than a random draw, so the game's own draws are left alone.
        const float t = static_cast<float>(world().time().time);
        const float jolt = kShakeReach * shake_ * shake_;
        shakeOffset_ = {jolt * std::sin(t * 47.0f) * std::cos(t * 13.0f), jolt * std::sin(t * 59.0f + 1.3f),
                        0.5f * jolt * std::sin(t * 31.0f + 2.1f)};
    }
    if (!movement) return;
    const float wanted = bob.SwayFor(movement->groundSpeed, movement->walkSpeed, movement->crouchState);
    sway_ += std::clamp(wanted - sway_, -kSwayRate * dt, kSwayRate * dt);
    bobOffset_ = bob.Offset(movement->walked, sway_);
    if (weaponObj) weaponObj->transform().SetLocalPosition(weaponRest_ + bobOffset_ * kWeaponFollows);
}

void CameraRig::OnDestroy() {
    if (main == this) main = nullptr;
}

}  // namespace kit
