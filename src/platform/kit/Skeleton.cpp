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
    const size_t n = skeleton.bones.size();
    out.resize(n);
    std::vector<engine::Quat> world(n);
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
    from_ = pose();  // the fade starts from what shows now, even in the middle of another fade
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
