#include "platform/kit/Movement.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/kit/InputRecord.h"
#include "platform/kit/MissionHooks.h"
#include "platform/kit/Physics.h"
#include "platform/kit/Player.h"

namespace kit {

using engine::Vec3;

namespace {

constexpr float kDefaultGravity = -9.81f;  // m/s², when the scene has no physics world

bool MissionLetPlayerDie() {
    return MissionHooks::current && MissionHooks::current->PlayerDead();
}

Vec3 Flat(Vec3 v) {
    return Vec3{v.x, 0, v.z}.Normalized();
}

float SignedDegrees(float degrees) {
    return degrees > 180 ? degrees - 360 : degrees;
}

}  // namespace

void Movement::Start() {
    engine::GameObject& self = gameObject();
    controller_ = self.GetComponent<CharacterController>();
    input_ = self.GetComponent<InputRecord>();
    player_ = self.GetComponent<Player>();
    if (!controller_) {
        engine::Log::Error("Movement: no CharacterController on " + self.name + "; the body cannot move");
    }
    if (!input_) engine::Log::Warning("Movement: no InputRecord on " + self.name + "; no input is read");
    if (!player_) engine::Log::Warning("Movement: no Player on " + self.name + "; movement input is ignored");
    if (cameraPivot) pitch_ = SignedDegrees(cameraPivot->localEulerAngles().x);
}

// The revive offer keeps the player below 1 hit point without the mission
// having let it die: it may not walk then either.
bool Movement::CanMove() const {
    return input_ && player_ && player_->hitPoints > 1 && !MissionLetPlayerDie();
}

void Movement::Update() {
    float dt = world().time().deltaTime;
    if (!input_ || dt <= 0) return;
    // Held until the next physics step: a frame may run none.
    if (input_->jumpPress) jumpQueued_ = true;

    // A body the mission has let die stops looking around; during the revive
    // offer the view still turns.
    if (player_ && player_->hitPoints < 1 && MissionLetPlayerDie()) return;
    transform().RotateWorld(Vec3::Up(), input_->lookX * lookSpeed * dt);
    float limit = std::fabs(maxPitch);
    pitch_ = std::clamp(pitch_ - input_->lookY * lookSpeed * dt, -limit, limit);
    if (cameraPivot) cameraPivot->SetLocalRotation(engine::Quat::Euler(pitch_, 0, 0));
}

void Movement::FixedUpdate() {
    if (!controller_) return;
    float dt = world().time().fixedDeltaTime;
    bool canMove = CanMove();
    float x = canMove ? input_->moveX : 0, y = canMove ? input_->moveY : 0;
    // Boosted gamepad input or a diagonal is no faster than full forward.
    if (float length = std::hypot(x, y); length > 1) {
        x /= length;
        y /= length;
    }
    inputX = x;
    inputY = y;
    crouchState = crouched;
    sprintActive = canMove && canRun && !crouchState && input_->sprintHold && inputY > 0;
    float speed = crouchState ? crouchSpeed : sprintActive ? sprintSpeed : walkSpeed;
    Vec3 walk = (Flat(transform().right()) * inputX + Flat(transform().forward()) * inputY) * speed;

    bool grounded = controller_->isGrounded();
    if (grounded && verticalSpeed_ < 0) verticalSpeed_ = 0;
    if (jumpQueued_ && grounded && canMove) verticalSpeed_ = jumpSpeed;
    jumpQueued_ = false;
    verticalSpeed_ += (PhysicsWorld::instance ? PhysicsWorld::instance->gravity.y : kDefaultGravity) * dt;

    float rise = verticalSpeed_ * dt;
    const Vec3 before = transform().position();
    controller_->Move((walk + Vec3::Up() * verticalSpeed_) * dt);
    const Vec3 after = transform().position();
    // A head against a ceiling ends the rise.
    if (rise > 0 && after.y - before.y < rise * 0.5f) verticalSpeed_ = 0;
    // What the feet covered, not what the input asked: walking into a wall goes nowhere.
    const float ground =
        controller_->isGrounded() ? std::hypot(after.x - before.x, after.z - before.z) : 0.0f;
    walked += ground;
    groundSpeed = dt > 0 ? ground / dt : 0;
}

}  // namespace kit
