#include "platform/kit/EnemyBody.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/kit/Enemy.h"
#include "platform/kit/Player.h"

namespace kit {

namespace {

constexpr float kFade = 0.2f;        // seconds a change of what the enemy does blends over
constexpr float kHitFade = 0.06f;    // a flinch comes at once
constexpr float kFireFade = 0.05f;   // and so does a shot
constexpr float kDeathFade = 0.15f;  // from whatever showed into the death clip
constexpr float kWalking = 0.3f;     // metres a second: slower than this it stands
constexpr float kRangeSlack = 0.5f;  // metres beyond its range at which it already aims
constexpr float kZoneRoom = 0.5f;    // metres the bound keeps round the bones for their zones

}  // namespace

void EnemyBody::Attach(const Skeleton& skeleton, const std::vector<Clip>& clips) {
    skeleton_ = &skeleton;
    animator_ = std::make_unique<Animator>(skeleton, clips);
    // Every bone lies within its chain's length of the root; the root, standing
    // or fallen, within its height of where it stands.
    std::vector<float> chain(skeleton.bones.size(), 0);
    float longest = 0;
    for (size_t i = 1; i < skeleton.bones.size(); ++i) {
        const Bone& bone = skeleton.bones[i];
        chain[i] = (bone.parent >= 0 ? chain[bone.parent] : 0) + bone.offset.Length();
        longest = std::max(longest, chain[i]);
    }
    const float height = skeleton.bones.empty() ? 0 : skeleton.bones[0].offset.Length();
    reach_ = longest + 0.6f * height + kZoneRoom;
    fresh_ = false;
}

void EnemyBody::Start() {
    damage_ = gameObject().GetComponent<EnemyDamage>();
    brain_ = gameObject().GetComponent<EnemyBrain>();
    if (damage_) lastHitPoints_ = damage_->hitPoints;
    if (brain_) lastAttacks_ = brain_->attacksMade();
    lastPosition_ = transform().localPosition();
    if (!animator_) return;
    animator_->Play("idle", 0);
    animator_->Advance(idlePhase);
    fresh_ = false;
}

void EnemyBody::Update() {
    if (!animator_) return;
    const float deltaTime = world().time().deltaTime;
    if (deltaTime <= 0) {
        lastPosition_ = transform().localPosition();  // a paused game moves nobody on foot
        return;
    }
    if (damage_ && damage_->deathBegun()) {
        Die();
    } else {
        Choose(deltaTime);
    }
    if (ragdoll_) {
        if (ragdoll_->resting()) return;
        ragdoll_->Advance(deltaTime);
    } else {
        animator_->Advance(deltaTime);
    }
    fresh_ = false;
}

// A hit or a shot plays out over whatever the enemy is doing; otherwise its speed and the player's
// distance pick the clip.
void EnemyBody::Choose(float deltaTime) {
    // Its own steps, as its brain takes them, on the ground it stands on.
    const engine::Vec3 at = transform().localPosition();
    const engine::Vec3 moved = at - lastPosition_;
    lastPosition_ = at;
    if (damage_ && damage_->hitPoints < lastHitPoints_) {
        animator_->Play("hit", kHitFade, true);
        acting_ = true;
        chosen_ = nullptr;
    }
    if (damage_) lastHitPoints_ = damage_->hitPoints;
    if (brain_ && brain_->attacksMade() != lastAttacks_) {
        lastAttacks_ = brain_->attacksMade();
        animator_->Play("fire", kFireFade, true);
        acting_ = true;
        chosen_ = nullptr;
    }
    if (acting_ && !animator_->finished()) return;
    if (acting_) chosen_ = nullptr;
    acting_ = false;

    const float speed = std::hypot(moved.x, moved.z) / deltaTime;
    const char* clip = "idle";
    if (speed > runSpeed) {
        clip = "run";
    } else if (speed > kWalking) {
        clip = "walk";
    } else if (Aiming()) {
        clip = "aim";
    }
    if (clip == chosen_) return;
    chosen_ = clip;
    animator_->Play(clip, kFade);
}

// A hunter aims once the player is in its range; an enemy the game drives itself (a sentry) aims
// all the while that drive runs.
bool EnemyBody::Aiming() const {
    if (damage_ && damage_->gameAi && damage_->gameAi->isActiveAndEnabled()) return true;
    return brain_ && brain_->huntPlayer && Player::instance &&
           engine::Distance(transform().position(), Player::instance->transform().position()) <=
               brain_->attackRange + kRangeSlack;
}

// The kind's death: its clip, or a ragdoll that falls away from the player from the pose it died in.
void EnemyBody::Die() {
    if (dying_) return;
    dying_ = true;
    const Pose last = pose();
    if (damage_->death() == EnemyDamage::Death::Ragdoll) {
        engine::Vec3 away = -transform().forward();
        if (Player::instance) away = transform().position() - Player::instance->transform().position();
        ragdoll_ = std::make_unique<Ragdoll>(*skeleton_, last, transform().rotation().Inverse() * away);
    } else {
        animator_->Play("death", kDeathFade, true);
    }
}

void EnemyBody::AddHold(const BoneHold& hold) {
    if (std::find(holds_.begin(), holds_.end(), &hold) == holds_.end()) holds_.push_back(&hold);
    fresh_ = false;
}

void EnemyBody::RemoveHold(const BoneHold& hold) {
    holds_.erase(std::remove(holds_.begin(), holds_.end(), &hold), holds_.end());
    fresh_ = false;
}

const Pose& EnemyBody::pose() const {
    Resolve();
    return pose_;
}

void EnemyBody::Resolve() const {
    if (fresh_) return;
    fresh_ = true;
    pose_ = ragdoll_ ? ragdoll_->pose() : animator_->pose();
    if (!dying_) {
        for (const BoneHold* hold : holds_) {
            const int bone = hold->heldBone();
            if (bone >= 0 && bone < static_cast<int>(pose_.turns.size()))
                pose_.turns[bone] = hold->HeldTurn();
        }
    }
    BoneFrames(*skeleton_, pose_, positions_, turns_);
}

engine::Vec3 EnemyBody::BonePosition(int bone) const {
    Resolve();
    return transform().position() + transform().rotation() * positions_.at(bone);
}

engine::Quat EnemyBody::BoneRotation(int bone) const {
    Resolve();
    return transform().rotation() * turns_.at(bone);
}

engine::Vec3 EnemyBody::boundCentre() const {
    const float height = skeleton_ && !skeleton_->bones.empty() ? skeleton_->bones[0].offset.y : 0;
    return transform().position() + engine::Vec3::Up() * height;
}

}  // namespace kit
