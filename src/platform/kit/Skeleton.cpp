#include "platform/kit/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace kit {

int Skeleton::Find(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

void SampleClip(const Clip& clip, float seconds, Pose& pose) {
    pose.turns.resize(clip.turns.size());
    if (clip.times.empty()) {
        pose.root = {};
        std::fill(pose.turns.begin(), pose.turns.end(), engine::Quat::Identity());
        return;
    }
    float t = seconds;
    if (clip.loops && clip.length > 0) {
        t = std::fmod(t, clip.length);
        if (t < 0) t += clip.length;
    }
    t = std::clamp(t, clip.times.front(), clip.times.back());
    // The key at or before t, and how far t is toward the next.
    const size_t next =
        static_cast<size_t>(std::upper_bound(clip.times.begin(), clip.times.end(), t) - clip.times.begin());
    const size_t key = next == 0 ? 0 : next - 1;
    const size_t after = std::min(key + 1, clip.times.size() - 1);
    const float span = clip.times[after] - clip.times[key];
    const float f = span > 0 ? (t - clip.times[key]) / span : 0.0f;
    pose.root = engine::Lerp(clip.root[key], clip.root[after], f);
    for (size_t b = 0; b < clip.turns.size(); ++b)
        pose.turns[b] = engine::Slerp(clip.turns[b][key], clip.turns[b][after], f);
}

void BlendPose(Pose& a, const Pose& b, float weight) {
    a.root = engine::Lerp(a.root, b.root, weight);
    for (size_t i = 0; i < a.turns.size() && i < b.turns.size(); ++i)
        a.turns[i] = engine::Slerp(a.turns[i], b.turns[i], weight);
}

void BonePositions(const Skeleton& skeleton, const Pose& pose, std::vector<engine::Vec3>& out) {
    std::vector<engine::Quat> world;
    BoneFrames(skeleton, pose, out, world);
}

void BoneFrames(const Skeleton& skeleton, const Pose& pose, std::vector<engine::Vec3>& out,
                std::vector<engine::Quat>& world) {
    const size_t n = skeleton.bones.size();
    out.resize(n);
    world.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Bone& bone = skeleton.bones[i];
        const engine::Quat turn = i < pose.turns.size() ? pose.turns[i] : engine::Quat::Identity();
        if (bone.parent < 0) {
            out[i] = pose.root;
            world[i] = turn;
        } else {
            out[i] = out[bone.parent] + world[bone.parent] * bone.offset;
            world[i] = world[bone.parent] * turn;
        }
    }
}

// ---------------------------------------------------------------- Ragdoll

namespace {

constexpr float kGravity = 9.81f;           // metres per second squared
constexpr float kRagdollStep = 1 / 120.0f;  // seconds of one step
constexpr int kMostStepsAFrame = 8;         // a long frame drops the rest rather than catch up
constexpr float kBounce = 0.3f;             // share of the speed kept when it hits the ground
constexpr float kRestSpeed = 20;            // degrees a second: slower than this on the ground, it rests
constexpr float kSagTime = 0.6f;            // seconds for the joints to go fully limp
constexpr float kGroundClearance =
    0.06f;  // metres: how far the bones stay off the ground, the flesh round them

// How each joint lies once limp, by name: arms flung out, knees a little bent, the head rolled.
engine::Quat Sprawl(std::string_view bone) {
    if (bone == "upper_arm_l") return engine::Quat::Euler(-20, 0, -70);
    if (bone == "upper_arm_r") return engine::Quat::Euler(-20, 0, 70);
    if (bone == "lower_arm_l" || bone == "lower_arm_r") return engine::Quat::Euler(-25, 0, 0);
    if (bone == "upper_leg_l") return engine::Quat::Euler(-15, 0, -8);
    if (bone == "upper_leg_r") return engine::Quat::Euler(-10, 0, 10);
    if (bone == "lower_leg_l" || bone == "lower_leg_r") return engine::Quat::Euler(20, 0, 0);
    if (bone == "head") return engine::Quat::Euler(0, 35, 0);
    return engine::Quat::Identity();
}

}  // namespace

Ragdoll::Ragdoll(const Skeleton& skeleton, const Pose& from, engine::Vec3 away)
    : skeleton_(skeleton), from_(from) {
    engine::Vec3 flat{away.x, 0, away.z};
    flat = flat.Length() > 1e-4f ? flat.Normalized() : engine::Vec3{0, 0, -1};
    // Turning the body's up toward `flat`.
    axis_ = engine::Cross(engine::Vec3::Up(), flat).Normalized();
    limp_.root = from.root;
    for (size_t i = 0; i < skeleton.bones.size(); ++i)
        limp_.turns.push_back(Sprawl(skeleton.bones[i].name));
    from_.turns.resize(skeleton.bones.size(), engine::Quat::Identity());
    height_ = std::max(0.3f, from.root.y);
    Place();
}

void Ragdoll::Advance(float deltaTime) {
    if (resting_ || !(deltaTime > 0)) return;
    carried_ += deltaTime;
    int steps = 0;
    for (; carried_ >= kRagdollStep && steps < kMostStepsAFrame; ++steps) {
        carried_ -= kRagdollStep;
        Step(kRagdollStep);
    }
    if (steps == kMostStepsAFrame) carried_ = 0;
    if (steps > 0) Place();
}

// A rod pivoting on its foot: the further it leans, the harder gravity pulls it down.
void Ragdoll::Step(float seconds) {
    const float lean = std::max(angle_, 2.0f) * engine::kDeg2Rad;
    speed_ += 1.5f * kGravity / height_ * std::sin(lean) * engine::kRad2Deg * seconds;
    angle_ += speed_ * seconds;
    sag_ = std::min(1.0f, sag_ + seconds / kSagTime);
    if (angle_ >= 90) {
        angle_ = 90;
        speed_ = -speed_ * kBounce;
        if (std::fabs(speed_) < kRestSpeed && sag_ >= 1) {
            speed_ = 0;
            resting_ = true;
        }
    }
}

// The sagged joints, the whole turned about the feet, and lifted where a bone would sink into the ground.
void Ragdoll::Place() {
    pose_ = from_;
    BlendPose(pose_, limp_, sag_ * sag_ * (3 - 2 * sag_));
    const engine::Quat fall = engine::Quat::AngleAxis(angle_, axis_);
    const engine::Vec3 feet{from_.root.x, 0, from_.root.z};
    pose_.turns[0] = fall * pose_.turns[0];
    pose_.root = feet + fall * (from_.root - feet);
    BonePositions(skeleton_, pose_, positions_);
    float lowest = kGroundClearance;
    for (const engine::Vec3& p : positions_)
        lowest = std::min(lowest, p.y);
    pose_.root.y += kGroundClearance - lowest;
}

Animator::Animator(const Skeleton& skeleton, const std::vector<Clip>& clips)
    : skeleton_(skeleton), clips_(clips) {
    pose_.turns.assign(skeleton.bones.size(), engine::Quat::Identity());
    if (!skeleton.bones.empty()) pose_.root = skeleton.bones[0].offset;
    BonePositions(skeleton_, pose_, positions_);
    posed_ = true;
}

bool Animator::Play(std::string_view name, float fade, bool restart) {
    const auto found =
        std::find_if(clips_.begin(), clips_.end(), [&](const Clip& c) { return c.name == name; });
    if (found == clips_.end()) return false;
    if (&*found == current_ && !restart) return true;
    // The fade starts from what shows now, even in the middle of another fade. Out of a fade,
    // that is the clip at its time, sampled only if something asks for the bones during the fade.
    if (current_ && weight() >= 1) {
        fromClip_ = current_;
        fromTime_ = time_;
    } else {
        from_ = pose();
        fromClip_ = nullptr;
    }
    current_ = &*found;
    time_ = 0;
    fade_ = std::max(0.0f, fade);
    faded_ = 0;
    posed_ = false;
    return true;
}

void Animator::Advance(float deltaTime) {
    if (!current_) return;
    time_ += deltaTime;
    if (!current_->loops) time_ = std::min(time_, current_->length);
    faded_ = std::min(faded_ + deltaTime, fade_);
    if (deltaTime != 0) posed_ = false;
}

bool Animator::finished() const {
    return current_ && !current_->loops && time_ >= current_->length;
}

const Pose& Animator::pose() const {
    Resolve();
    return pose_;
}

const std::vector<engine::Vec3>& Animator::bonePositions() const {
    Resolve();
    return positions_;
}

void Animator::Resolve() const {
    if (posed_) return;
    posed_ = true;
    if (fromClip_ && weight() < 1) {
        SampleClip(*fromClip_, fromTime_, from_);
        fromClip_ = nullptr;
    }
    SampleClip(*current_, time_, scratch_);
    if (weight() <= 0) {
        pose_ = from_;
    } else if (weight() < 1) {
        pose_ = from_;
        BlendPose(pose_, scratch_, weight());
    } else {
        std::swap(pose_, scratch_);
    }
    BonePositions(skeleton_, pose_, positions_);
}

}  // namespace kit
