#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KitFixture.h"
#include "platform/kit/Enemy.h"
#include "platform/kit/EnemyBody.h"
#include "platform/kit/Player.h"

namespace kittest {
namespace {

using engine::Quat;
using engine::Vec3;

// A small upright body whose clips each bend the spine by an angle of their own.
struct Rig {
    kit::Skeleton skeleton{{{"hips", -1, {0, 1, 0}},
                            {"spine", 0, {0, 0.3f, 0}},
                            {"head", 1, {0, 0.4f, 0}},
                            {"upper_leg_l", 0, {0.1f, 0, 0}},
                            {"foot_l", 3, {0, -0.9f, 0}}}};
    std::vector<kit::Clip> clips;

    Rig() {
        struct Made {
            const char* name;
            float length;
            bool loops;
            float spine;  // degrees of pitch
        };
        for (const Made& m :
             {Made{"idle", 2, true, 0}, Made{"walk", 1, true, 10}, Made{"run", 0.6f, true, 20},
              Made{"aim", 1, true, 30}, Made{"fire", 0.2f, false, 40}, Made{"hit", 0.3f, false, 50},
              Made{"death", 1, false, 60}}) {
            kit::Clip clip{m.name, m.length, m.loops, {0, m.length}, {{0, 1, 0}, {0, 1, 0}}, {}};
            for (const kit::Bone& bone : skeleton.bones) {
                const Quat turn = bone.name == "spine" ? Quat::Euler(m.spine, 0, 0) : Quat::Identity();
                clip.turns.push_back({turn, turn});
            }
            clips.push_back(std::move(clip));
        }
    }
};

// The player at the origin; an enemy 5 m north of it, facing it, in a body.
class EnemyBodyTest : public KitTest {
protected:
    EnemyBodyTest() {
        player.tag = "Player";
        player.AddComponent<kit::Player>();
        enemy.transform().SetLocalPosition({0, 0, 5});
        enemy.transform().SetLocalRotation(Quat::Euler(0, 180, 0));
        brain.noticeRadius = 0;
        brain.attackRange = 8;
        damage.brain = &brain;
        body.Attach(rig.skeleton, rig.clips);
        body.idlePhase = 0.5f;
    }

    std::string Clip() const { return body.animator().current()->name; }
    // Frames in which the enemy is carried along at `speed` metres a second.
    void Carry(int frames, float speed) {
        for (int i = 0; i < frames; ++i) {
            enemy.transform().Translate({speed * kFrame, 0, 0});
            Frames(1);
        }
    }

    const Rig rig;
    engine::GameObject& player = world.CreateObject("Player");
    engine::GameObject& enemy = world.CreateObject("Enemy");
    kit::EnemyBrain& brain = enemy.AddComponent<kit::EnemyBrain>();
    kit::EnemyDamage& damage = enemy.AddComponent<kit::EnemyDamage>();
    kit::EnemyBody& body = enemy.AddComponent<kit::EnemyBody>();
};

TEST_F(EnemyBodyTest, TheClipFollowsWhatTheEnemyDoesAndEachChangeBlendsOverGameTime) {
    Frames(1);
    EXPECT_EQ(Clip(), "idle");
    EXPECT_NEAR(body.animator().time(), 0.5f + kFrame, 1e-4f);  // its own phase

    struct Step {
        float speed;  // metres a second it is carried at, over the frames
        int frames;
        const char* clip;
        float weight;  // of that clip, after the frames
    };
    const Step steps[] = {
        {1, 6, "walk", 0.5f}, {1, 6, "walk", 1}, {4, 3, "run", 0.25f}, {4, 20, "run", 1}, {0, 12, "idle", 1}};
    for (const Step& s : steps) {
        Carry(s.frames, s.speed);
        EXPECT_EQ(Clip(), s.clip) << "at " << s.speed << " m/s";
        EXPECT_NEAR(body.animator().weight(), s.weight, 0.02f) << s.clip;
    }

    world.time().timeScale = 0;  // a paused game holds the pose
    const Quat spine = body.pose().turns[1];
    Frames(10);
    EXPECT_EQ(Clip(), "idle");
    EXPECT_TRUE(engine::SameBits(body.pose().turns[1], spine));
    world.time().timeScale = 1;

    brain.huntPlayer = true;  // within its range and facing the player: it aims, and fires at each attack
    Frames(1);
    EXPECT_EQ(brain.attacksMade(), 1);
    EXPECT_EQ(Clip(), "fire");
    Frames(20);
    EXPECT_EQ(Clip(), "aim");

    struct Drive : engine::Component {};  // the game's own behaviour, a sentry's say: it aims while that runs
    brain.huntPlayer = false;
    Frames(12);
    EXPECT_EQ(Clip(), "idle");
    damage.gameAi = &enemy.AddComponent<Drive>();
    Frames(1);
    EXPECT_EQ(Clip(), "aim");
    damage.gameAi->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(Clip(), "idle");

    damage.hitPoints = 100;
    Frames(1);
    damage.ApplyDamage(10, true);
    Frames(1);
    EXPECT_EQ(Clip(), "hit");
    EXPECT_NEAR(body.animator().time(), kFrame, 1e-4f);
    Frames(6);
    damage.ApplyDamage(10, true);  // a second hit flinches again from the start
    Frames(1);
    EXPECT_EQ(Clip(), "hit");
    EXPECT_NEAR(body.animator().time(), kFrame, 1e-4f);
}

TEST_F(EnemyBodyTest, AnAnimatedDeathPlaysTheDeathClipInPlaceOfTurningTheWholeEnemy) {
    Frames(1);
    damage.hasDeathAnimation = true;
    damage.ApplyDamage(1000, true);
    ASSERT_EQ(damage.death(), kit::EnemyDamage::Death::Animated);
    Frames(90);
    EXPECT_EQ(Clip(), "death");
    EXPECT_TRUE(body.animator().finished());
    EXPECT_LT(engine::Angle(enemy.transform().rotation(), Quat::Euler(0, 180, 0)), 0.01f);
    EXPECT_EQ(body.ragdoll(), nullptr);
}

TEST_F(EnemyBodyTest, ARagdollFallsAwayFromThePlayerAndComesToRestOnTheGround) {
    for (int i = 0; i < 2; ++i) {
        auto& limb = world.CreateObject("Limb", &enemy).AddComponent<kit::RigidBody>();
        limb.isKinematic = true;
        limb.useGravity = false;
        damage.ragdollBodies.push_back(&limb);
    }
    Frames(1);
    const Vec3 standingHead = body.BonePosition(2);
    damage.ApplyDamage(1000, true);
    ASSERT_EQ(damage.death(), kit::EnemyDamage::Death::Ragdoll);
    int frames = 0;
    while (!(body.ragdoll() && body.ragdoll()->resting()) && frames < 600) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(body.ragdoll()->resting());
    EXPECT_GT(frames, 20);  // a fall, not a jump to the ground
    EXPECT_LT(frames, 240);
    EXPECT_NEAR(body.ragdoll()->fallen(), 90, 0.01f);
    std::vector<Vec3> bones;
    for (int b = 0; b < 5; ++b) {
        bones.push_back(body.BonePosition(b));
        EXPECT_GE(bones.back().y, 0) << rig.skeleton.bones[b].name;
        EXPECT_LT(bones.back().y, 0.3f) << rig.skeleton.bones[b].name;
    }
    EXPECT_GT(bones[2].z, standingHead.z + 1);  // the head lies further from the player than it stood
    Frames(120);
    for (int b = 0; b < 5; ++b)
        EXPECT_TRUE(engine::SameBits(body.BonePosition(b), bones[b])) << rig.skeleton.bones[b].name;
}

}  // namespace
}  // namespace kittest
