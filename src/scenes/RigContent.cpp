/*
 * Turns a rig file's text into a map from enemy kind to skeleton and clips. LoadRigs parses the
 * text, then hands nodes of the parsed tree down to ReadSkeleton and ReadClip, which pull values
 * out through the checked readers of Problems. The skeleton is read first, because its bones
 * decide which rotation lists a clip must have. Reading stops at the first problem, reported with
 * a path to the field. RigLibrary does this on demand and keeps the result.
 */
#include "scenes/RigContent.h"

#include <toml++/toml.h>

#include <string_view>

#include "scenes/ContentFile.h"

namespace {

// Checked readers over the parsed tree. Each takes whatever a lookup returned, null included,
// together with the path to name in an error. Fail must not return: the line after a check uses
// the node as if the check had passed.
class Problems : public ContentProblems {
public:
    using ContentProblems::ContentProblems;

    const toml::table& Table(const toml::node* node, const std::string& field) const {
        if (!node) Fail(field, nullptr, "missing");
        if (!node->is_table()) Fail(field, node, "must be a table");
        return *node->as_table();
    }
    const toml::array& Array(const toml::node* node, const std::string& field) const {
        if (!node) Fail(field, nullptr, "missing");
        if (!node->is_array()) Fail(field, node, "must be a list");
        return *node->as_array();
    }
    float Number(const toml::node* node, const std::string& field) const {
        if (!node) Fail(field, nullptr, "missing");
        if (!node->is_number()) Fail(field, node, "must be a number");
        // Whole numbers pass is_number too, so 1 and 1.0 in the file read the same.
        return static_cast<float>(node->value<double>().value_or(0));
    }
    std::string Text(const toml::node* node, const std::string& field) const {
        if (!node) Fail(field, nullptr, "missing");
        if (!node->is_string()) Fail(field, node, "must be a text");
        return *node->value<std::string>();
    }
    // A list of `width` numbers.
    std::vector<float> Numbers(const toml::node* node, const std::string& field, size_t width) const {
        const toml::array& list = Array(node, field);
        // The length is settled before an element is read, so a caller may index the result up to
        // width - 1 without a test of its own.
        if (list.size() != width) Fail(field, node, "must hold " + std::to_string(width) + " numbers");
        std::vector<float> out;
        for (size_t i = 0; i < width; ++i)
            out.push_back(Number(list.get(i), field + "[" + std::to_string(i) + "]"));
        return out;
    }
};

// Reads the bones in file order and looks each parent up among those already added. A root gets
// -1, and a bone naming the first one gets 0, so a parent's index is lower than its child's and
// one forward pass meets parents first.
kit::Skeleton ReadSkeleton(const Problems& problems, const toml::array& list, const std::string& field) {
    kit::Skeleton skeleton;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = field + "[" + std::to_string(i) + "]";
        const toml::table& entry = problems.Table(list.get(i), at);
        kit::Bone bone;
        bone.name = problems.Text(entry.get("name"), at + ".name");
        const std::string parent = problems.Text(entry.get("parent"), at + ".parent");
        bone.parent = parent.empty() ? -1 : skeleton.Find(parent);
        // A bone naming itself or a later bone fails here as well, since neither is in the
        // skeleton yet; this rules out cycles.
        if (!parent.empty() && bone.parent < 0)
            problems.Fail(at + ".parent", entry.get("parent"), "names no bone listed before it");
        // With the check above, this leaves a single root at index 0: a first bone that names a
        // parent finds an empty skeleton and has already failed.
        if (parent.empty() && i > 0)
            problems.Fail(at + ".parent", entry.get("parent"), "only the first bone is the root");
        const std::vector<float> offset = problems.Numbers(entry.get("at"), at + ".at", 3);
        bone.offset = {offset[0], offset[1], offset[2]};
        skeleton.bones.push_back(std::move(bone));
    }
    // Extra bones are allowed, but each name in kBodyBones has to be there.
    for (std::string_view name : kit::kBodyBones)
        if (skeleton.Find(name) < 0) problems.Fail(field, &list, "has no bone '" + std::string(name) + "'");
    return skeleton;
}

// The list of times sets the number of keys, and the hips and every bone's rotations must match
// it, so index k means the same moment in all of them.
kit::Clip ReadClip(const Problems& problems, const kit::Skeleton& skeleton, const std::string& name,
                   const toml::table& table, const std::string& field) {
    kit::Clip clip;
    clip.name = name;
    clip.length = problems.Number(table.get("length"), field + ".length");
    const toml::node* loop = table.get("loop");
    // A clip has to say whether it loops; leaving the field out is an error, not false.
    if (!loop || !loop->is_boolean()) problems.Fail(field + ".loop", loop, "must be true or false");
    clip.loops = *loop->value<bool>();
    const toml::array& times = problems.Array(table.get("times"), field + ".times");
    for (size_t k = 0; k < times.size(); ++k) {
        clip.times.push_back(problems.Number(times.get(k), field + ".times[" + std::to_string(k) + "]"));
        // Equal times are refused too: 0, 0.5, 0.5 fails at the third, so no two neighbouring keys
        // have a zero span between them.
        if (k > 0 && clip.times[k] <= clip.times[k - 1]) problems.Fail(field + ".times", &times, "must rise");
    }
    // The empty test comes first because front() and back() need an element. The exact comparison
    // works because both numbers take the same route to float: a length of 0.8 equals a last time
    // of 0.8.
    if (clip.times.empty() || clip.times.front() != 0 || clip.times.back() != clip.length)
        problems.Fail(field + ".times", &times, "must run from 0 to the clip's length");
    const size_t keys = clip.times.size();
    const toml::array& hips = problems.Array(table.get("hips"), field + ".hips");
    if (hips.size() != keys) problems.Fail(field + ".hips", &hips, "must hold one position a key");
    for (size_t k = 0; k < keys; ++k) {
        const std::vector<float> v =
            problems.Numbers(hips.get(k), field + ".hips[" + std::to_string(k) + "]", 3);
        clip.root.push_back({v[0], v[1], v[2]});
    }
    const toml::table& rotations = problems.Table(table.get("rotations"), field + ".rotations");
    // Goes by the skeleton, not by the file's table, so clip.turns[b] belongs to skeleton.bones[b]
    // however the file orders its rotations.
    for (const kit::Bone& bone : skeleton.bones) {
        const std::string at = field + ".rotations." + bone.name;
        const toml::array& list = problems.Array(rotations.get(bone.name), at);
        if (list.size() != keys) problems.Fail(at, &list, "must hold one rotation a key");
        std::vector<engine::Quat> turns;
        for (size_t k = 0; k < keys; ++k) {
            const std::vector<float> q = problems.Numbers(list.get(k), at + "[" + std::to_string(k) + "]", 4);
            // Scaled to unit length, so rounded figures in the file still give a pure rotation: 0,
            // 0, 0, 2 becomes 0, 0, 0, 1.
            turns.push_back(engine::Quat{q[0], q[1], q[2], q[3]}.Normalized());
        }
        clip.turns.push_back(std::move(turns));
    }
    return clip;
}

}  // namespace

RigContent LoadRigs(const ContentText& content) {
    // The tables and arrays used below are references into this tree, so it has to stay alive
    // until the last rig is built.
    const toml::table root = ParseContent(content);
    const Problems problems(content.name);
    RigContent rigs;
    const toml::table& kinds = problems.Table(root.get("kinds"), "kinds");
    for (const auto& [key, node] : kinds) {
        const std::string kind(key.str());
        const std::string field = "kinds." + kind;
        const toml::table& table = problems.Table(&node, field);
        Rig rig;
        rig.skeleton =
            ReadSkeleton(problems, problems.Array(table.get("bones"), field + ".bones"), field + ".bones");
        const toml::table& clips = problems.Table(table.get("clips"), field + ".clips");
        // Clips are stored in the order of kBodyClips, whatever the file's order, so rig.clips[i]
        // is the clip named by kBodyClips[i].
        for (std::string_view name : kit::kBodyClips) {
            const std::string at = field + ".clips." + std::string(name);
            rig.clips.push_back(
                ReadClip(problems, rig.skeleton, std::string(name), problems.Table(clips.get(name), at), at));
        }
        rigs.emplace(kind, std::move(rig));
    }
    return rigs;
}

RigContent LoadRigs(const std::filesystem::path& file) {
    return LoadRigs(ReadContentFile(file));
}

const RigContent& RigLibrary::Get() const {
    // If loading throws, rigs_ stays empty and the next call reads the file again. After a success
    // the same object is handed out each time.
    if (!rigs_) rigs_ = LoadRigs(file_);
    return *rigs_;
}
