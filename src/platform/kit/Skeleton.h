#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace kit {

// An enemy's skeleton and its animation clips as game state: the bones a shot
// or a line of sight is measured against, posed on the engine's clock without
// any mesh. The window draws the same bones skinned.

// The bones every enemy has, parents first; a model's skin must name each.
inline constexpr std::array<std::string_view, 17> kBodyBones = {
    "hips",        "spine",  "chest",       "neck",        "head",   "upper_arm_l",
    "lower_arm_l", "hand_l", "upper_arm_r", "lower_arm_r", "hand_r", "upper_leg_l",
    "lower_leg_l", "foot_l", "upper_leg_r", "lower_leg_r", "foot_r"};

// The clips every enemy has.
inline constexpr std::array<std::string_view, 7> kBodyClips = {"idle", "walk", "run",  "aim",
                                                               "fire", "hit",  "death"};

struct Bone {
    std::string name;
    int parent = -1;      // into Skeleton::bones, before this one; -1 for the root
    engine::Vec3 offset;  // from the parent, in its frame, at rest (metres)
};

struct Skeleton {
    std::vector<Bone> bones;
    int Find(std::string_view name) const;  // -1 when there is none
};

// A clip keys every bone's rotation, and the root's position, at the same times.
struct Clip {
    std::string name;
    float length = 0;  // seconds
    bool loops = false;
    std::vector<float> times;                      // rising, from 0 to `length`
    std::vector<engine::Vec3> root;                // the root bone's offset at each key
    std::vector<std::vector<engine::Quat>> turns;  // [bone][key]: each bone's rotation
};

// Each bone's local rotation and the root's offset: a clip at one moment, or a blend of two.
struct Pose {
    engine::Vec3 root;
    std::vector<engine::Quat> turns;
};

// The clip at `seconds` into it: a looping clip wraps around, any other holds its last key.
// Between keys, positions interpolate linearly and rotations spherically.
void SampleClip(const Clip& clip, float seconds, Pose& pose);
// `a` turned toward `b` by `weight` (0 gives a, 1 gives b); the result goes to `a`.
void BlendPose(Pose& a, const Pose& b, float weight);
// Where each bone is, relative to the body's origin, for a posed skeleton.
void BonePositions(const Skeleton& skeleton, const Pose& pose, std::vector<engine::Vec3>& out);
// The same, with each bone's turn relative to the body's origin too.
void BoneFrames(const Skeleton& skeleton, const Pose& pose, std::vector<engine::Vec3>& positions,
                std::vector<engine::Quat>& turns);

// A body gone limp: it topples about its feet the way it was pushed, under
// gravity, while its joints sag from the pose it died in toward a sprawl, and
// comes to rest lying on the ground (y = 0 of the body's frame). Stepped on
// the engine's clock in fixed steps, a few a frame at most, and not at all
// once at rest: a bounded cost, the same for the same frames.
class Ragdoll {
public:
    // `away`: the way it falls in the body's frame (flattened; straight back when there is none).
    Ragdoll(const Skeleton& skeleton, const Pose& from, engine::Vec3 away);

    void Advance(float deltaTime);
    bool resting() const { return resting_; }
    float fallen() const { return angle_; }  // degrees from upright: 90 lies flat
    const Pose& pose() const { return pose_; }

private:
    void Step(float seconds);
    void Place();

    const Skeleton& skeleton_;
    Pose from_, limp_, pose_;
    engine::Vec3 axis_;            // it turns about this, through its feet
    float height_;                 // of the root above the feet, standing: the lever gravity pulls on
    float angle_ = 0, speed_ = 0;  // degrees, degrees a second
    float sag_ = 0;                // share of the way from the pose it died in to the sprawl
    float carried_ = 0;            // seconds not yet stepped
    bool resting_ = false;
    std::vector<engine::Vec3> positions_;
};

// The clips a skeleton plays, and the one playing. `Play` fades from whatever
// shows now to a new clip over `fade` seconds of game time; `Advance` moves on
// by one frame's delta time. A fade blends from the pose that showed when it
// began, held still, so a new fade in the middle of another never jumps. The
// skeleton and the clips must outlive the animator.
//
// Playing and advancing only keep the clip and the times, a few numbers an
// enemy, cheap enough for every enemy in every frame; the bones are posed
// when something asks where they are, once for each change.
class Animator {
public:
    Animator(const Skeleton& skeleton, const std::vector<Clip>& clips);

    // False, changing nothing, when the clip does not exist. Playing the clip
    // that already plays goes on with it, unless `restart`.
    bool Play(std::string_view clip, float fade, bool restart = false);
    void Advance(float deltaTime);

    const Clip* current() const { return current_; }
    float time() const { return time_; }  // seconds into the current clip
    // The weight of the current clip: rising from 0 to 1 over the fade.
    float weight() const { return fade_ > 0 ? std::min(1.0f, faded_ / fade_) : 1.0f; }
    bool finished() const;  // a clip that does not loop has reached its end
    const Pose& pose() const;
    const std::vector<engine::Vec3>& bonePositions() const;

private:
    void Resolve() const;

    const Skeleton& skeleton_;
    const std::vector<Clip>& clips_;
    const Clip* current_ = nullptr;
    float time_ = 0;
    mutable Pose from_;                       // what showed when the fade began
    mutable const Clip* fromClip_ = nullptr;  // or, until sampled into from_, this clip
    float fromTime_ = 0;                      // at this time
    float fade_ = 0, faded_ = 0;
    mutable bool posed_ = false;  // pose_ and positions_ are those of the times above
    mutable Pose pose_, scratch_;
    mutable std::vector<engine::Vec3> positions_;
};

}  // namespace kit
