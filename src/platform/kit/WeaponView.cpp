#include "platform/kit/WeaponView.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/kit/Weapon.h"
#include "platform/kit/WeaponManager.h"

namespace kit {

namespace {

constexpr float kRecoilFall = 10;    // of the recoil, per second
constexpr float kDipRate = 6;        // of the reload's dip, per second, down and up
constexpr float kDipDepth = 0.14f;   // metres
constexpr float kDipTilt = 30;       // degrees the muzzle turns down while reloading
constexpr float kKickTilt = 6;       // degrees the muzzle rises at a shot
constexpr float kSwing = 70;         // degrees a melee weapon swings across
constexpr float kRaiseRate = 4;      // of the switch's rise, per second
constexpr float kRaiseDepth = 0.3f;  // metres below the rest a weapon comes up from
constexpr float kSway = 0.006f;      // metres of the idle sway
constexpr float kShellSeconds = 0.6f;
constexpr float kGravity = 9.8f;

void Show(engine::GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace

void WeaponView::Start() {
    rest_ = transform().localPosition();
    if (weapon) shotsSeen_ = weapon->shotsFired();
    manager_ = weapon ? weapon->gameObject().GetComponentInParent<WeaponManager>() : nullptr;
    Show(muzzleFlash, false);
    Show(tracer, false);
    flying_.assign(shells.size(), Flying{});
    for (engine::GameObject* shell : shells)
        Show(shell, false);
}

void WeaponView::OnEnable() {
    raise_ = 1;
}

void WeaponView::Eject() {
    if (shells.empty() || flying_.size() != shells.size()) return;
    const size_t i = nextShell_;
    nextShell_ = (nextShell_ + 1) % shells.size();
    engine::GameObject& shell = *shells[i];
    // Out to the right and up, turning end over end, a little different each time.
    const float spread = static_cast<float>(static_cast<int>(i % 3) - 1) * 0.15f;
    flying_[i] = {{1.2f + spread, 1.4f - spread, -0.2f}, kShellSeconds};
    shell.transform().SetLocalPosition(ejection);
    Show(&shell, true);
}

void WeaponView::MoveShells(float dt) {
    for (size_t i = 0; i < flying_.size() && i < shells.size(); ++i) {
        Flying& f = flying_[i];
        if (f.left <= 0) continue;
        f.left -= dt;
        f.velocity.y -= kGravity * dt;
        engine::Transform& t = shells[i]->transform();
        t.SetLocalPosition(t.localPosition() + f.velocity * dt);
        t.SetLocalRotation(engine::Quat::Euler(0, 0, 720 * (kShellSeconds - f.left)));
        if (f.left <= 0) Show(shells[i], false);
    }
}

void WeaponView::Update() {
    if (!weapon) return;
    const float dt = world().time().deltaTime;
    if (weapon->shotsFired() != shotsSeen_) {
        shotsSeen_ = weapon->shotsFired();
        recoil_ = 1;
        if (!weapon->isMelee()) {
            flashLeft_ = flashSeconds;
            Eject();
        }
    }
    MoveShells(dt);
    if (manager_ && manager_->puttingAway() == weapon) {
        // Down in the half of the switch the weapon stays in hand, so it is gone when it is hidden.
        raise_ = std::min(1.0f, raise_ + dt / std::max(manager_->switchTime / 2, 0.01f));
    } else {
        raise_ = std::max(0.0f, raise_ - kRaiseRate * dt);
    }
    swayClock_ += dt;
    recoil_ = std::max(0.0f, recoil_ - kRecoilFall * dt);
    flashLeft_ = std::max(0.0f, flashLeft_ - dt);
    const float towards = weapon->reloading() ? 1.0f : 0.0f;
    dip_ += std::clamp(towards - dip_, -kDipRate * dt, kDipRate * dt);

    engine::Transform& t = transform();
    // A slow figure of eight, as a held weapon drifts with the breath.
    const engine::Vec3 sway{kSway * std::sin(swayClock_ * 1.3f), kSway * std::sin(swayClock_ * 2.6f), 0};
    const float rise = raise_ * raise_;  // quick at first, settling into the hand
    t.SetLocalPosition(
        rest_ + sway +
        engine::Vec3{0, -kDipDepth * dip_ - kRaiseDepth * rise, weapon->isMelee() ? 0 : -kick * recoil_});
    t.SetLocalRotation(weapon->isMelee() ? engine::Quat::Euler(kSwing * recoil_ * 0.5f, -kSwing * recoil_, 0)
                                         : engine::Quat::Euler(kDipTilt * dip_ - kKickTilt * recoil_, 0, 0));
    Show(muzzleFlash, flashLeft_ > 0);
    Show(tracer, flashLeft_ > 0);
}

}  // namespace kit
