#include "platform/kit/EnemyBody.h"

#include "platform/engine/World.h"

namespace kit {

void EnemyBody::Attach(const Skeleton& skeleton, const std::vector<Clip>& clips) {
    skeleton_ = &skeleton;
    animator_ = std::make_unique<Animator>(skeleton, clips);
}

void EnemyBody::Start() {
    if (!animator_) return;
    animator_->Play("idle", 0);
    animator_->Advance(idlePhase);
}

void EnemyBody::Update() {
    if (animator_) animator_->Advance(world().time().deltaTime);
}

}  // namespace kit
