#include <gtest/gtest.h>

#include "platform/engine/WorldFixture.h"
#include "platform/kit/Skeleton.h"

namespace {

using engine::Quat;
using engine::Vec3;

// A root with one bone a metre above it, and two clips turning that bone about x.
struct Arm {
    kit::Skeleton skeleton{{{"root", -1, {0, 1, 0}}, {"tip", 0, {0, 1, 0}}}};
    std::vector<kit::Clip> clips = {
        // swings the tip from upright to 90 degrees forward and back over 2 s, again and again
        {"swing",
         2,
         true,
         {0, 1, 2},
         {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}},
         {{Quat::Identity(), Quat::AngleAxis(90, {1, 0, 0}), Quat::Identity()},
          {Quat::Identity(), Quat::Identity(), Quat::Identity()}}},
        // sinks the root to the ground over 1 s and stays there
        {"fall",
         1,
         false,
         {0, 1},
         {{0, 1, 0}, {0, 0, 0}},
         {{Quat::Identity(), Quat::Identity()}, {Quat::Identity(), Quat::Identity()}}},
    };
};

float RootTurn(const kit::Pose& pose) {
    return engine::Angle(pose.turns[0], Quat::Identity());
}

TEST(SkeletonTest, AClipSampledAtATimeInterpolatesWrapsWhenItLoopsAndHoldsWhenItDoesNot) {
    const Arm arm{};
    struct Case {
        int clip;
        float seconds;
        float turn;    // degrees of the root's rotation
        float height;  // of the root
    };
    const Case cases[] = {
        {0, 0.0f, 0, 1},   {0, 0.5f, 45, 1},     {0, 1.0f, 90, 1},
        {0, 1.5f, 45, 1},  {0, 2.5f, 45, 1},  // a loop wraps around
        {0, -0.5f, 45, 1}, {1, 0.25f, 0, 0.75f}, {1, 1.0f, 0, 0},
        {1, 7.0f, 0, 0},  // a clip that does not loop holds its end
    };
    for (const Case& c : cases) {
        kit::Pose pose;
        kit::SampleClip(arm.clips[c.clip], c.seconds, pose);
        EXPECT_NEAR(RootTurn(pose), c.turn, 0.05f) << arm.clips[c.clip].name << " at " << c.seconds;
        EXPECT_NEAR(pose.root.y, c.height, 1e-5f) << arm.clips[c.clip].name << " at " << c.seconds;
    }
}

TEST(SkeletonTest, BonesArePlacedThroughTheirParentsTurns) {
    const Arm arm{};
    kit::Pose pose;
    kit::SampleClip(arm.clips[0], 1.0f,
                    pose);  // the root turned 90 degrees about x: its child points along +z
    std::vector<Vec3> at;
    kit::BonePositions(arm.skeleton, pose, at);
    EXPECT_NEAR(at[0].y, 1, 1e-5f);
    EXPECT_NEAR(at[1].y, 1, 1e-5f);
    EXPECT_NEAR(at[1].z, 1, 1e-5f);
}

// The animator runs on the world's clock: a paused world holds the pose and the fade.
class AnimatorTest : public enginetest::WorldTest {
protected:
    void Run(kit::Animator& animator, int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step(enginetest::kFrame);
            animator.Advance(world.time().deltaTime);
        }
    }
    const Arm arm{};
};

TEST_F(AnimatorTest, ACrossFadeMovesTheWeightFromTheOldClipToTheNewOverItsTime) {
    kit::Animator animator(arm.skeleton, arm.clips);
    ASSERT_TRUE(animator.Play("swing", 0));
    Run(animator, 60);  // one second in: the swing at 90 degrees
    EXPECT_NEAR(RootTurn(animator.pose()), 90, 0.5f);
    ASSERT_TRUE(animator.Play("fall", 0.5f));
    struct Step {
        int frames;    // run before the check
        float weight;  // of the new clip
        float turn;    // the root's, fading from the held 90 degrees toward the fall's 0
        float height;  // the root's: the fall's own height, weighted
    };
    const Step steps[] = {{0, 0, 90, 1}, {15, 0.5f, 45, 1 - 0.5f * 0.25f}, {15, 1, 0, 0.5f}, {31, 1, 0, 0}};
    for (const Step& s : steps) {
        Run(animator, s.frames);
        EXPECT_NEAR(animator.weight(), s.weight, 1e-4f) << "after " << animator.time() << " s";
        EXPECT_NEAR(RootTurn(animator.pose()), s.turn, 0.5f) << "after " << animator.time() << " s";
        EXPECT_NEAR(animator.pose().root.y, s.height, 1e-3f) << "after " << animator.time() << " s";
    }
    EXPECT_TRUE(animator.finished());

    world.time().timeScale = 0;  // a paused game holds still
    const Vec3 before = animator.bonePositions()[1];
    Run(animator, 30);
    EXPECT_TRUE(engine::SameBits(animator.bonePositions()[1], before));
}

TEST_F(AnimatorTest, AFadeBegunInTheMiddleOfAnotherStartsFromWhatShowsWithoutAJump) {
    kit::Animator animator(arm.skeleton, arm.clips);
    ASSERT_TRUE(animator.Play("swing", 0));
    Run(animator, 30);
    ASSERT_TRUE(animator.Play("fall", 1));
    Run(animator, 20);  // a third of the way from the swing to the fall
    const std::vector<Vec3> before = animator.bonePositions();
    ASSERT_TRUE(animator.Play("swing", 1));
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(engine::SameBits(animator.bonePositions()[i], before[i]));
    EXPECT_EQ(animator.weight(), 0);
}

TEST_F(AnimatorTest, PlayingTheSameClipGoesOnUnlessRestartedAndAnUnknownClipChangesNothing) {
    kit::Animator animator(arm.skeleton, arm.clips);
    ASSERT_TRUE(animator.Play("swing", 0));
    Run(animator, 30);
    EXPECT_TRUE(animator.Play("swing", 0.2f));
    EXPECT_NEAR(animator.time(), 0.5f, 1e-4f);
    EXPECT_FALSE(animator.Play("dance", 0.2f));
    EXPECT_EQ(animator.current()->name, "swing");
    EXPECT_TRUE(animator.Play("swing", 0, true));
    EXPECT_EQ(animator.time(), 0);
}

// A ragdoll steps in fixed steps on the world's clock: the same frames give the same fall to the bit,
// a long frame does no more than a few steps' work, and a paused world holds it.
TEST_F(AnimatorTest, ARagdollFallsTheSameForTheSameFramesAndALongFrameIsBounded) {
    const kit::Skeleton body{
        {{"hips", -1, {0, 1, 0}}, {"head", 0, {0, 0.7f, 0}}, {"foot", 0, {0, -0.95f, 0}}}};
    const kit::Pose standing{{0, 1, 0}, {Quat::Identity(), Quat::Identity(), Quat::Identity()}};
    kit::Ragdoll a(body, standing, {1, 0, 0}), b(body, standing, {1, 0, 0});
    for (int i = 0; i < 30; ++i) {
        world.Step(enginetest::kFrame);
        a.Advance(world.time().deltaTime);
        b.Advance(world.time().deltaTime);
    }
    EXPECT_GT(a.fallen(), 0);
    EXPECT_LT(a.fallen(), 90);
    for (size_t i = 0; i < a.pose().turns.size(); ++i)
        EXPECT_TRUE(engine::SameBits(a.pose().turns[i], b.pose().turns[i]));

    kit::Ragdoll once(body, standing, {1, 0, 0}), steps(body, standing, {1, 0, 0});
    once.Advance(5);  // a five-second frame
    steps.Advance(8 / 120.0f);
    EXPECT_EQ(once.fallen(), steps.fallen());
    EXPECT_FALSE(once.resting());

    world.time().timeScale = 0;
    const float held = a.fallen();
    world.Step(enginetest::kFrame);
    a.Advance(world.time().deltaTime);
    EXPECT_EQ(a.fallen(), held);
}

}  // namespace
