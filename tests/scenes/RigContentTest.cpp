/*
 * Holds the enemies' rig file against the models that are drawn, so that the bones the game
 * computes with and the bones on screen agree. The shipped rigs are read once and shared: one test
 * compares them with the model files bone by bone and key by key, another poses them and looks at
 * heights. The rest cover failure, with spoiled copies of the rig text that must be refused with a
 * clear message, and a mission started with no rig file at all.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/desktop/models/Model.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/kit/Enemy.h"
#include "platform/kit/EnemyBody.h"
#include "platform/prefs/Store.h"
#include "scenes/RigContent.h"
#include "scenes/Scenes.h"

namespace {

const std::filesystem::path kAssets = COMMANDO_ASSETS_DIR;

// Loaded at the first call and kept for later tests. An exception from the load therefore surfaces
// inside the test that asked, and the next call tries again.
const RigContent& ShippedRigs() {
    static const RigContent rigs = LoadRigs(kAssets / "models" / "rigs.toml");
    return rigs;
}

// Returns one position for each bone, indexed as in the skeleton, so callers look up an index with
// skeleton.Find. The clip must exist in the rig, because the search result is used unchecked.
std::vector<engine::Vec3> Posed(const Rig& rig, const std::string& clip, float seconds) {
    const auto found =
        std::find_if(rig.clips.begin(), rig.clips.end(), [&](const kit::Clip& c) { return c.name == clip; });
    kit::Pose pose;
    kit::SampleClip(*found, seconds, pose);
    std::vector<engine::Vec3> at;
    kit::BonePositions(rig.skeleton, pose, at);
    return at;
}

// Goes through the kinds the missions use, so a kind added there without a rig or a model fails
// here. An ASSERT ends the whole test, leaving later kinds unchecked until the first problem is
// solved.
TEST(RigContentTest, EveryKindOfEnemyHasARigWhoseBonesAndKeysAreItsModels) {
    const GameContent content = LoadContent(kAssets);
    for (const auto& [kind, spec] : content.missions.kinds) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(ShippedRigs().contains(kind));
        const Rig& rig = ShippedRigs().at(kind);
        std::string problem;
        const std::optional<models::Model> model =
            models::LoadModel(kAssets / "models" / (kind + ".glb"), problem);
        ASSERT_TRUE(model) << problem;
        for (const kit::Bone& bone : rig.skeleton.bones) {
            const int joint = model->FindJoint(bone.name);
            ASSERT_GE(joint, 0) << bone.name;
            // Offsets must agree to the bit, with no tolerance, so a model exported again with
            // slightly moved joints needs its rig renewed too.
            EXPECT_TRUE(engine::SameBits(model->joints[joint].translation, bone.offset)) << bone.name;
            // Parents are compared by name because a bone and its joint may have different
            // indices. A root has a negative parent on both sides, which becomes an empty name.
            const std::string parent = bone.parent < 0 ? "" : rig.skeleton.bones[bone.parent].name;
            const int parentJoint = model->joints[joint].parent;
            EXPECT_EQ(parentJoint < 0 ? "" : model->joints[parentJoint].name, parent) << bone.name;
        }
        for (const kit::Clip& clip : rig.clips) {
            const models::Clip* drawn = model->FindClip(clip.name);
            ASSERT_NE(drawn, nullptr) << clip.name;
            EXPECT_FLOAT_EQ(drawn->length, clip.length) << clip.name;
            for (const models::Channel& channel : drawn->channels) {
                ASSERT_EQ(channel.times, clip.times) << clip.name;
                // The channel refers to the model's joint index and the rig's turns are stored by
                // bone index; the name links the two.
                const int bone = rig.skeleton.Find(model->joints[channel.joint].name);
                for (size_t k = 0; k < clip.times.size(); ++k) {
                    if (channel.property == models::Channel::Property::Rotation) {
                        const engine::Quat& q = clip.turns[bone][k];  // normalised as it was read
                        // This array hides the outer rig inside the block. Rotation values lie
                        // four to a key in x, y, z, w order, so key 2's y is at 4 * 2 + 1 = 9.
                        const float rig[4] = {q.x, q.y, q.z, q.w};
                        for (int c = 0; c < 4; ++c)
                            EXPECT_NEAR(channel.values[4 * k + c], rig[c], 1e-4f)
                                << clip.name << " " << channel.joint;
                    } else {
                        // Any channel that is not a rotation is held against the clip's root
                        // track, three numbers to a key. A model clip that moves some other joint,
                        // or scales one, would fail here.
                        const engine::Vec3 v{channel.values[3 * k], channel.values[3 * k + 1],
                                             channel.values[3 * k + 2]};
                        EXPECT_TRUE(engine::SameBits(v, clip.root[k])) << clip.name;
                    }
                }
            }
        }
    }
}

TEST(RigContentTest, EachKindStandsWithItsHeadUpInEveryLiveClipAndLiesDownAtTheEndOfItsDeath) {
    for (const auto& [kind, rig] : ShippedRigs()) {
        SCOPED_TRACE(kind);
        const int head = rig.skeleton.Find("head"), hips = rig.skeleton.Find("hips");
        const int footL = rig.skeleton.Find("foot_l"), footR = rig.skeleton.Find("foot_r");
        const float standing = Posed(rig, "idle", 0)[head].y;
        std::vector<engine::Vec3> rest;
        // A pose with the root at its own offset and no turns gives the skeleton at rest, whose
        // foot height serves as ground level for both feet.
        kit::BonePositions(rig.skeleton, kit::Pose{rig.skeleton.bones[0].offset, {}}, rest);
        const float ankle = rest[footL].y;  // the foot bone's height standing on the ground
        for (const kit::Clip& clip : rig.clips) {
            if (clip.name == "death") continue;
            // Samples the clip at sixteenths of its length, so a 2 second clip is looked at every
            // 0.125 seconds and poses between keys are covered as well.
            for (float t = 0; t <= clip.length; t += clip.length / 16) {
                const std::vector<engine::Vec3> at = Posed(rig, clip.name, t);
                EXPECT_GT(at[head].y, at[hips].y + 0.2f) << clip.name << " at " << t;
                // The bound scales with the kind's own height: a head at 1.6 in idle must stay
                // above 1.2, which leaves room for a crouch but not for a fall.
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

// Each case spoils one spot in the shipped text and expects a ContentError that gives the file,
// the place under kinds and the reason.
TEST(RigContentTest, ABrokenRigNamesTheFieldAndTheProblem) {
    std::ifstream in(kAssets / "models" / "rigs.toml");
    std::stringstream text;
    text << in.rdbuf();
    struct Case {
        std::string from, to, message;
    };
    // Each from must match the shipped file's text exactly, spacing included, and only its first
    // occurrence is replaced. The last case, for example, puts a fourth number into the first hips
    // key.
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
        // Without this check, a fragment no longer in the file would leave the text unspoiled and
        // the case would test nothing.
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

namespace {

// The rigs are read by the first mission built. A rig file it cannot read is named in the log, and
// the mission plays on with hit zones that stand still where a body would stand.
TEST(RigLibraryTest, AMissionWhoseRigsCannotBeReadNamesTheFileAndPlaysOnWithStillZones) {
    engine::CapturingSink log;
    engine::Log::SetStderrEnabled(false);
    GameContent content = LoadContent(kAssets);
    // Replaces the library before the scenes are registered, so the mission built by LoadScene is
    // the first to need the file.
    content.rigs = RigLibrary(kAssets / "models" / "no-such-rigs.toml");
    prefs::MemoryStore store;
    engine::ScriptedApplication app;
    engine::World world{store, app};
    RegisterScenes(world, content, SceneServices{});
    world.LoadScene("Theme1");
    world.Step(1.0f / 60);
    // Switched back on before the checks, because a failing ASSERT leaves the test at once.
    engine::Log::SetStderrEnabled(true);
    int named = 0;
    for (const auto& line : log.Lines())
        named +=
            line.text.find("commando: ") == 0 && line.text.find("no-such-rigs.toml") != std::string::npos;
    // Exactly one line may name the file, so the failure is neither silent nor repeated for each
    // enemy.
    EXPECT_EQ(named, 1);
    const engine::GameObject* enemy = world.Find("Levels/Level1/Enemies/Enemy1");
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->GetComponent<kit::EnemyBody>(), nullptr);
    ASSERT_NE(world.Find("Levels/Level1/Enemies/Enemy1/Head"), nullptr);
    EXPECT_TRUE(world.Find("Levels/Level1/Enemies/Enemy1/Head")->GetComponent<kit::BodyPart>()->isHead());
}

}  // namespace
