#include "mission/EnemyAi.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/World.h"
#include "platform/kit/CameraRig.h"
#include "platform/kit/Enemy.h"
#include "platform/kit/Player.h"
#include "platform/kit/WeaponManager.h"

namespace {

constexpr double kFirstHitDelay = 1;  // seconds from enabling to the first hit
constexpr double kRestDelay = 2;      // seconds after a hit before the attack starts over
constexpr float kDamagePerHit = 1;

// Turns `current` toward `target` by at most `maxRadians`, keeping its length.
// A zero target leaves it as it is.
engine::Vec3 RotateTowards(engine::Vec3 current, engine::Vec3 target, float maxRadians) {
    if (maxRadians <= 0) return current;
    const float length = current.Length();
    const engine::Vec3 from = current.Normalized();
    const engine::Vec3 to = target.Normalized();
    if (length < 1e-6f || to.Length() < 0.5f) return current;
    const float angle = std::acos(std::clamp(engine::Dot(from, to), -1.0f, 1.0f));
    if (angle <= maxRadians) return to * length;
    // The unit vector in the plane of both, at right angles to `from`, on the side of `to`.
    engine::Vec3 across = (to - from * engine::Dot(from, to)).Normalized();
    if (across.Length() < 0.5f) {  // exactly opposite: any side will do
        across = engine::Cross(from, engine::Vec3::Up()).Normalized();
        if (across.Length() < 0.5f) across = engine::Cross(from, engine::Vec3::Right()).Normalized();
    }
    return (from * std::cos(maxRadians) + across * std::sin(maxRadians)) * length;
}

}  // namespace

void EnemyAi::OnEnable() {
    CharacterDamageComponent = gameObject().GetComponent<kit::EnemyDamage>();
    kit::CameraRig* camera = kit::CameraRig::main;
    PlayerWeaponsComponent = camera && camera->weaponObj
                                 ? camera->weaponObj->GetComponentInChildren<kit::WeaponManager>(true)
                                 : nullptr;
    StartAttack();
}

void EnemyAi::StartAttack() {
    StartCoroutine("StartAnimations", StartAnimations());
}

// Starts over as a new routine under the same name, so that stopping the name ends it.
engine::Routine EnemyAi::StartAnimations() {
    co_await engine::WaitForSeconds(kFirstHitDelay);
    HurtPlayer();
    co_await engine::WaitForSeconds(kRestDelay);
    StartAttack();
}

void EnemyAi::HurtPlayer() {
    if (!kit::Player::instance) {
        engine::Log::Error("EnemyAi: " + gameObject().Path() + " attacks, but the mission has no player");
        return;
    }
    kit::Player::instance->ApplyDamage(kDamagePerHit);
    // The blow is shown as the enemy's shot, so that the player sees and hears where it came from.
    if (auto* shot = gameObject().GetComponent<kit::EnemyShot>()) shot->FireAtPlayer();
}

void EnemyAi::Die() {
    engine::Log::Info("Dead");
    StopCoroutine("StartAnimations");
}

// Yaw only: the aim point is lifted or lowered to the enemy's own height.
void EnemyAi::Update() {
    if (!target) return;
    engine::Vec3 aim = target->localPosition();
    aim.y = transform().localPosition().y;
    const engine::Vec3 direction = aim - transform().localPosition();
    const engine::Vec3 facing = transform().forward();
    const engine::Vec3 turned = RotateTowards(facing, direction, speed * world().time().deltaTime);
    if (turned == facing) return;
    transform().SetRotation(engine::Quat::LookRotation(turned));
}
