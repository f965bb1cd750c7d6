#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "scenes/RigContent.h"

namespace {

const std::filesystem::path kAssets = COMMANDO_ASSETS_DIR;

const RigContent& ShippedRigs() {
    static const RigContent rigs = LoadRigs(kAssets / "models" / "rigs.toml");
    return rigs;
}

std::vector<engine::Vec3> Posed(const Rig& rig, const std::string& clip, float seconds) {
    const auto found =
        std::find_if(rig.clips.begin(), rig.clips.end(), [&](const kit::Clip& c) { return c.name == clip; });
    kit::Pose pose;
    kit::SampleClip(*found, seconds, pose);
    std::vector<engine::Vec3> at;
    kit::BonePositions(rig.skeleton, pose, at);
    return at;
}

TEST(RigContentTest, EachKindStandsWithItsHeadUpInEveryLiveClipAndLiesDownAtTheEndOfItsDeath) {
    for (const auto& [kind, rig] : ShippedRigs()) {
        SCOPED_TRACE(kind);
        const int head = rig.skeleton.Find("head"), hips = rig.skeleton.Find("hips");
        const int footL = rig.skeleton.Find("foot_l"), footR = rig.skeleton.Find("foot_r");
        const float standing = Posed(rig, "idle", 0)[head].y;
        std::vector<engine::Vec3> rest;
        kit::BonePositions(rig.skeleton, kit::Pose{rig.skeleton.bones[0].offset, {}}, rest);
        const float ankle = rest[footL].y;  // the foot bone's height standing on the ground
        for (const kit::Clip& clip : rig.clips) {
            if (clip.name == "death") continue;
            for (float t = 0; t <= clip.length; t += clip.length / 16) {
                const std::vector<engine::Vec3> at = Posed(rig, clip.name, t);
                EXPECT_GT(at[head].y, at[hips].y + 0.2f) << clip.name << " at " << t;
                EXPECT_GT(at[head].y, 0.75f * standing) << clip.name << " at " << t;
                // a foot on the ground, or just off it in a run's stride
                EXPECT_LT(std::min(at[footL].y, at[footR].y), ankle + 0.06f) << clip.name << " at " << t;
            }
        }
        const std::vector<engine::Vec3> dead = Posed(rig, "death", 10);
        EXPECT_LT(dead[head].y, 0.5f);
        EXPECT_LT(dead[hips].y, 0.5f);
    }
}

TEST(RigContentTest, ABrokenRigNamesTheFieldAndTheProblem) {
    std::ifstream in(kAssets / "models" / "rigs.toml");
    std::stringstream text;
    text << in.rdbuf();
    struct Case {
        std::string from, to, message;
    };
    const Case cases[] = {
        {"{ name = \"head\", parent = \"neck\"", "{ name = \"skull\", parent = \"neck\"",
         "has no bone 'head'"},
        {"parent = \"chest\"", "parent = \"tail\"", "names no bone listed before it"},
        {"length = 2.0\n", "length = 3.0\n", "must run from 0 to the clip's length"},
        {"loop = true", "loop = 1", "must be true or false"},
        {"hips = [[", "hips = [[9.0, ", "must hold 3 numbers"},
    };
    for (const Case& c : cases) {
        std::string spoiled = text.str();
        const size_t at = spoiled.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        spoiled.replace(at, c.from.size(), c.to);
        try {
            LoadRigs(ContentText{"rigs.toml", spoiled});
            ADD_FAILURE() << c.to << " was taken";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("rigs.toml: kinds."), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
