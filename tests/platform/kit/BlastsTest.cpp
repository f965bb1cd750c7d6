/*
 * Checks how an explosion is shown and felt: the shake's fall-off as plain arithmetic, then a pool
 * of blasts in a stepped world with a camera, a scene light and a floor. A burst is set off
 * directly or by a grenade whose fuse runs out, and the tests step frames and look up the pooled
 * objects by name to see fire, smoke, debris, light and shake come and go. The fixture runs two
 * frames first, so a test starts with the pool in place.
 */
#include <gtest/gtest.h>

#include "KitFixture.h"
#include "platform/engine/Renderer.h"
#include "platform/kit/Blasts.h"
#include "platform/kit/CameraRig.h"
#include "platform/kit/Weapon.h"

namespace kittest {
namespace {

using kit::Blasts;

// Full at the centre, falling smoothly, gone at four radii: a blast across the arena is
// not felt.
TEST(BlastsShakeTest, TheShakeFallsOffWithDistanceToNothing) {
    // The values fit 1 - distance / (4 * radius), squared, with a radius of 6: at 12 m that is 0.5
    // squared, or 0.25. A negative distance counts as the centre, and beyond 24 m the result stays
    // 0 instead of rising again.
    const std::pair<float, float> cases[] = {
        {0, 1}, {-1, 1}, {6, 0.5625f}, {12, 0.25f}, {18, 0.0625f}, {24, 0}, {60, 0},
    };
    for (const auto& [distance, shake] : cases)
        EXPECT_NEAR(Blasts::ShakeAt(distance, 6), shake, 1e-5f) << "at " << distance << " m";
    EXPECT_NEAR(Blasts::ShakeAt(3, 3), Blasts::ShakeAt(6, 6), 1e-6f) << "in radii, whatever the size";
    EXPECT_EQ(Blasts::ShakeAt(1, 0), 0) << "no blast, no shake";
    for (float d = 0; d < 30; d += 0.5f)
        EXPECT_GE(Blasts::ShakeAt(d, 6), Blasts::ShakeAt(d + 0.5f, 6)) << d;
}

// The player's eye at the origin, the ground at 0, the scene's light.
class BlastsTest : public KitTest {
protected:
    BlastsTest() {
        eye.transform().SetLocalPosition({0, 1.6f, 0});
        environment.ambient = {0.3f, 0.32f, 0.35f, 1};
        blasts.environment = &environment;
        Floor();
        Frames(2);
    }
    // The named object must exist and carry a renderer; an empty part means the blast's own
    // object.
    const engine::Renderer& Part(int blast, const std::string& part) {
        return *world.Find("Blasts/Blast" + std::to_string(blast) + (part.empty() ? "" : "/" + part))
                    ->GetComponent<engine::Renderer>();
    }

    engine::GameObject& eye = world.CreateObject("Camera");
    kit::CameraRig& rig = eye.AddComponent<kit::CameraRig>();
    engine::Environment& environment = world.CreateObject("Environment").AddComponent<engine::Environment>();
    Blasts& blasts = world.CreateObject("Blasts").AddComponent<Blasts>();
};

TEST_F(BlastsTest, ABlastNearbyFlaresShakesAndThrowsSmokeAndDebrisThatComeBackDown) {
    blasts.Burst({3, 0.1f, 0}, 6);
    Frames(1);
    EXPECT_EQ(blasts.showing(), 1);
    // The eye is 3.35 m away, so the shake starts at about 0.74 and has lost 1.4 / 60 after one
    // frame.
    EXPECT_GT(rig.shaking(), 0.5f);
    EXPECT_GT(environment.ambient.r, 0.6f) << "the scene's light flares";
    EXPECT_GT((rig.eyePosition() - eye.transform().position()).Length(), 0) << "the view jolts";
    EXPECT_TRUE(world.Find("Blasts/Scorch0")->activeSelf()) << "a mark on the ground";

    Frames(12);  // the fireball swells as it fades
    const engine::Renderer& fire = Part(0, "Fire0");
    EXPECT_GT(fire.size.x, 3);
    EXPECT_LT(fire.color.a, 0.8f);
    EXPECT_GT(Part(0, "Debris1").transform().position().y, 0.5f) << "thrown up";

    Frames(60);
    // Compared without tolerance: adding a flare and taking it off again could leave rounding
    // errors, which would fail here.
    EXPECT_EQ(environment.ambient, (engine::Color{0.3f, 0.32f, 0.35f, 1})) << "the light as it was, exactly";
    EXPECT_FLOAT_EQ(rig.shaking(), 0);
    EXPECT_EQ(rig.eyePosition(), eye.transform().position());
    EXPECT_FALSE(fire.enabled());
    const float smoke = Part(0, "Smoke0").transform().position().y;
    EXPECT_GT(smoke, 1) << "the smoke rises";
    Frames(40);
    EXPECT_GT(Part(0, "Smoke0").transform().position().y, smoke);
    EXPECT_NEAR(Part(0, "Debris1").transform().position().y, 0.05f, 1e-3f) << "fallen back to the ground";

    Frames(180);
    EXPECT_EQ(blasts.showing(), 0);
    EXPECT_TRUE(world.Find("Blasts/Scorch0")->activeSelf()) << "the scorch outlasts the smoke";
}

TEST_F(BlastsTest, TheFartherTheBlastTheLessItShakesTheView) {
    float last = 2;
    for (float distance : {1.0f, 6.0f, 12.0f, 20.0f}) {
        Frames(120);  // the last shake has died away
        ASSERT_FLOAT_EQ(rig.shaking(), 0);
        blasts.Burst({distance, 1.6f, 0}, 6);
        Frames(1);
        EXPECT_LT(rig.shaking(), last) << distance;
        // Eye and blast are both at 1.6 m, so the distance is the x value. At 6 m, 0.5625 less one
        // frame's decay of 0.0233 is 0.539.
        EXPECT_NEAR(rig.shaking(), Blasts::ShakeAt(distance, 6) - 1.4f * kFrame, 0.01f) << distance;
        last = rig.shaking();
    }
    Frames(120);
    blasts.Burst({40, 1.6f, 0}, 6);
    Frames(1);
    EXPECT_EQ(rig.shaking(), 0) << "out of reach";
}

// Thrown ahead and down, it turns end over end, bounces off the ground and rolls to rest, then
// bursts where it lies.
TEST_F(BlastsTest, AGrenadeTumblesAndBouncesThenBurstsWhereItLies) {
    engine::GameObject& grenade = world.CreateObject("Grenade");
    grenade.transform().SetLocalPosition({0, 1.5f, 2});
    auto& fuse = grenade.AddComponent<kit::GrenadeProjectile>();
    fuse.fuseTime = 2;
    kit::RigidBody& ball = grenade.AddComponent<kit::RigidBody>();
    ball.AddForce({0, -4, 8}, kit::ForceMode::VelocityChange);
    const engine::Quat thrown = grenade.transform().rotation();
    bool fell = false, bounced = false;
    for (int frame = 0; frame < 20; ++frame) {
        Frames(1);
        // Upward speed counts as a bounce only after a real fall.
        fell = fell || ball.velocity.y < -1;
        bounced = bounced || (fell && ball.velocity.y > 0.5f);
    }
    EXPECT_TRUE(bounced);
    EXPECT_GT(engine::Angle(grenade.transform().rotation(), thrown), 30) << "end over end";
    // The burst destroys the grenade with its fuse: from then on only the world is asked.
    engine::Vec3 lies;
    bool gone = false;
    for (int frame = 0; frame < 200 && !gone; ++frame) {
        // Read before the step, because that step may destroy the grenade; it is therefore one
        // frame old at the burst, hence the 0.1 m allowed below.
        lies = grenade.transform().position();
        Frames(1);
        gone = world.Find("Grenade") == nullptr;
    }
    ASSERT_TRUE(gone) << "burst";
    EXPECT_LT(lies.y, 0.2f) << "on the ground";
    ASSERT_EQ(blasts.showing(), 1);
    EXPECT_LT(engine::Distance(world.Find("Blasts/Blast0")->transform().position(), lies), 0.1f);
}

// The fuse's glow blinks, faster as the fuse runs down.
TEST_F(BlastsTest, AGrenadesFuseBlinksFasterAsItRunsDown) {
    engine::GameObject& grenade = world.CreateObject("Grenade");
    auto& fuse = grenade.AddComponent<kit::GrenadeProjectile>();
    fuse.fuseTime = 3;
    fuse.fuse = &world.CreateObject("Fuse", &grenade).AddComponent<engine::Renderer>();
    const auto blinks = [&](int frames) {
        int lit = 0;
        bool was = fuse.fuse->enabled();
        for (int frame = 0; frame < frames; ++frame) {
            Frames(1);
            // Counts changes from dark to lit, so a light already on at the start is not a blink.
            if (fuse.fuse->enabled() && !was) ++lit;
            was = fuse.fuse->enabled();
        }
        return lit;
    };
    // The fuse lasts 180 frames. The windows are frames 1 to 60 and 121 to 175, ending before the
    // burst takes the grenade and its light away.
    const int first = blinks(60);
    Frames(60);
    const int last = blinks(55);
    EXPECT_GE(first, 2);
    EXPECT_GE(last, 2 * first);
}

TEST_F(BlastsTest, ManyBlastsReuseThePoolWithoutMakingObjects) {
    const int objects = enginetest::CountObjects(world);
    for (int n = 0; n < 200; ++n) {
        blasts.Burst({static_cast<float>(n % 7), 0.1f, 5}, 6);
        // Blasts outlive these 10 frames, so they pile up until the pool is full and old ones have
        // to be reused.
        Frames(10);
        ASSERT_LE(blasts.showing(), Blasts::kBlasts);
    }
    EXPECT_EQ(blasts.showing(), Blasts::kBlasts);
    EXPECT_EQ(enginetest::CountObjects(world), objects);
    Frames(60 * 40);
    EXPECT_EQ(blasts.showing(), 0);
    // The flares overlapped, yet the light returns to the scene's own value and not to one already
    // brightened.
    EXPECT_EQ(environment.ambient, (engine::Color{0.3f, 0.32f, 0.35f, 1}));
}

}  // namespace
}  // namespace kittest
