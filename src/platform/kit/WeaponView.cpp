#include "platform/kit/WeaponView.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/kit/Weapon.h"

namespace kit {

namespace {

constexpr float kRecoilFall = 10;   // of the recoil, per second
constexpr float kDipRate = 6;       // of the reload's dip, per second, down and up
constexpr float kDipDepth = 0.14f;  // metres
constexpr float kDipTilt = 30;      // degrees the muzzle turns down while reloading
constexpr float kKickTilt = 6;      // degrees the muzzle rises at a shot
constexpr float kSwing = 70;        // degrees a melee weapon swings across

void Show(engine::GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace

void WeaponView::Start() {
    rest_ = transform().localPosition();
    if (weapon) shotsSeen_ = weapon->shotsFired();
    Show(muzzleFlash, false);
    Show(tracer, false);
}

void WeaponView::Update() {
    if (!weapon) return;
    const float dt = world().time().deltaTime;
    if (weapon->shotsFired() != shotsSeen_) {
        shotsSeen_ = weapon->shotsFired();
        recoil_ = 1;
        if (!weapon->isMelee()) flashLeft_ = flashSeconds;
    }
    recoil_ = std::max(0.0f, recoil_ - kRecoilFall * dt);
    flashLeft_ = std::max(0.0f, flashLeft_ - dt);
    const float towards = weapon->reloading() ? 1.0f : 0.0f;
    dip_ += std::clamp(towards - dip_, -kDipRate * dt, kDipRate * dt);

    engine::Transform& t = transform();
    t.SetLocalPosition(rest_ + engine::Vec3{0, -kDipDepth * dip_, weapon->isMelee() ? 0 : -kick * recoil_});
    t.SetLocalRotation(weapon->isMelee() ? engine::Quat::Euler(kSwing * recoil_ * 0.5f, -kSwing * recoil_, 0)
                                         : engine::Quat::Euler(kDipTilt * dip_ - kKickTilt * recoil_, 0, 0));
    Show(muzzleFlash, flashLeft_ > 0);
    Show(tracer, flashLeft_ > 0);
}

}  // namespace kit
