#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/kit/Skeleton.h"

namespace kit {

class EnemyBrain;
class EnemyDamage;

// Keeps one bone of a body at a turn of its own over whatever the clips give
// it, asked for that turn each time the body is posed, so always after the
// animation of the frame.
class BoneHold {
public:
    virtual int heldBone() const = 0;  // into the body's skeleton
    virtual engine::Quat HeldTurn() const = 0;

protected:
    ~BoneHold() = default;
};

// An enemy's body as game state: its kind's skeleton, posed by an animator on
// the engine's clock from what the enemy does (idle, walking or running by its
// speed, aiming while the player is in its range, firing at each attack,
// flinching at each hit), and at its death the kind's death clip, or a ragdoll
// that falls and comes to rest on the ground. The window draws the kind's
// model skinned to the same pose, so what a shot is measured against is what
// the player sees. Set up by the scene before the enemy starts.
//
// Choosing and advancing the clip is a few numbers a frame; the bones are
// posed only when something asks where they are (a shot near the body, the
// window), once for each change.
class EnemyBody : public engine::Component {
public:
    std::string model;                            // the window's model to draw: the enemy's kind
    engine::Color tint = engine::Color::White();  // multiplies the model's colours
    float idlePhase = 0;                          // seconds into its idle clip it starts at
    float runSpeed = 2.8f;  // metres a second: faster it runs, slower (yet moving) it walks

    // The skeleton and clips must outlive the body; the content holds them.
    void Attach(const Skeleton& skeleton, const std::vector<Clip>& clips);
    bool attached() const { return animator_ != nullptr; }
    const Skeleton& skeleton() const { return *skeleton_; }
    Animator& animator() {  // whoever changes the clip from outside: the bones are posed again
        fresh_ = false;
        return *animator_;
    }
    const Animator& animator() const { return *animator_; }
    const Ragdoll* ragdoll() const { return ragdoll_.get(); }
    // Each bone's local rotation and the root's offset as the body shows them
    // now, in the skeleton's order, relative to the enemy's object.
    const Pose& pose() const;

    // Where a bone is and how it is turned, in the world.
    engine::Vec3 BonePosition(int bone) const;
    engine::Quat BoneRotation(int bone) const;
    // A sphere of the world that holds every bone however the body is posed,
    // standing or lying: what a shot tests before it asks for the bones.
    engine::Vec3 boundCentre() const;
    float boundRadius() const { return reach_; }

    // A hold applies until it is removed, or until the enemy dies and the
    // body goes with its fall; it must be removed before it goes away.
    void AddHold(const BoneHold& hold);
    void RemoveHold(const BoneHold& hold);

protected:
    void Start() override;
    void Update() override;

private:
    void Choose(float deltaTime);
    bool Aiming() const;
    void Die();
    void Resolve() const;

    const Skeleton* skeleton_ = nullptr;
    std::unique_ptr<Animator> animator_;
    std::unique_ptr<Ragdoll> ragdoll_;
    EnemyDamage* damage_ = nullptr;
    EnemyBrain* brain_ = nullptr;
    float reach_ = 0;  // the bound's radius
    float lastHitPoints_ = 0;
    int lastAttacks_ = 0;
    engine::Vec3 lastPosition_;
    bool dying_ = false;
    bool acting_ = false;           // a hit or a shot plays out before the body goes back to what it does
    const char* chosen_ = nullptr;  // the clip it was given for what it does, while that plays
    std::vector<const BoneHold*> holds_;
    mutable bool fresh_ = false;  // pose_ and the bones below are those of now
    mutable Pose pose_;
    mutable std::vector<engine::Vec3> positions_;
    mutable std::vector<engine::Quat> turns_;
};

}  // namespace kit
