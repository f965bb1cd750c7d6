#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/kit/Skeleton.h"

namespace kit {

// An enemy's body as game state: its kind's skeleton, posed by an animator on
// the engine's clock. The window draws the kind's model skinned to the same
// pose, so what a shot is measured against is what the player sees. Set up by
// the scene before the enemy starts.
class EnemyBody : public engine::Component {
public:
    std::string model;                            // the window's model to draw: the enemy's kind
    engine::Color tint = engine::Color::White();  // multiplies the model's colours
    float idlePhase = 0;                          // seconds into its idle clip it starts at

    // The skeleton and clips must outlive the body; the content holds them.
    void Attach(const Skeleton& skeleton, const std::vector<Clip>& clips);
    bool attached() const { return animator_ != nullptr; }
    const Skeleton& skeleton() const { return *skeleton_; }
    Animator& animator() { return *animator_; }
    const Animator& animator() const { return *animator_; }
    // Each bone's local rotation and the root's offset as the body shows them
    // now, in the skeleton's order, relative to the enemy's object.
    const Pose& pose() const { return animator_->pose(); }

protected:
    void Start() override;
    void Update() override;

private:
    const Skeleton* skeleton_ = nullptr;
    std::unique_ptr<Animator> animator_;
};

}  // namespace kit
