/*
 * Checks the sparks thrown where a rifle shot strikes: their place, colour, fading and number. The
 * fading curve is tested alone first, then the fixture puts an armed player in front of a wall and
 * the tests fire, step frames and look at the burst objects, found by name under HitSparks. Bursts
 * are reused in turn, so firing must not add objects to the world.
 */
#include <gtest/gtest.h>

#include "KitFixture.h"
#include "platform/engine/Renderer.h"
#include "platform/kit/Enemy.h"
#include "platform/kit/HitSparks.h"
#include "platform/kit/Weapon.h"

namespace kittest {
namespace {

TEST(HitSparksGlowTest, ABurstFadesEvenlyOverItsLifeAndStaysDark) {
    // The expected values lie on 1 - age / life, held at 0 past the end: 0.03 of 0.15 s is a fifth
    // of the life, leaving 0.8.
    const std::pair<float, float> cases[] = {
        {0, 1}, {0.03f, 0.8f}, {0.075f, 0.5f}, {0.12f, 0.2f}, {0.15f, 0}, {0.3f, 0},
    };
    for (const auto& [age, glow] : cases)
        EXPECT_NEAR(kit::HitSparks::Glow(age, 0.15f), glow, 1e-5f) << "at " << age << " s";
    // A life of zero must give 0 rather than a division by zero.
    EXPECT_EQ(kit::HitSparks::Glow(0, 0), 0) << "no life, no glow";
}

// The player at the origin looking north with a rifle, a wall ten metres ahead.
class HitSparksTest : public ArmedPlayerTest {
protected:
    HitSparksTest() {
        rifle.spread = 0;
        rifle.fireRate = 0.05f;
        // The clip has to outlast the 3 * kBursts shots of the last test, which never reloads.
        rifle.bulletsLeft = rifle.bulletsPerClip = 100;
        manager.primaryCandidates.push_back(&rifle);
        // Centred at 10.5 and one unit deep, the wall has its near face at z = 10.
        Box("Wall", {0, 2, 10.5f}, {20, 4, 1});
        sparks.weapons = {&rifle};
        Frames(2);
    }
    // A burst's object, and the glow of its core.
    engine::GameObject& Burst(int n) { return *world.Find("HitSparks/Burst" + std::to_string(n)); }
    float Glow(int n) { return Burst(n).GetComponent<engine::Renderer>()->color.a; }
    int Objects() {
        int count = 0;
        // Counts whole trees, children included, since the bursts are not root objects. A
        // std::function is used so that the lambda can call itself.
        std::function<void(const engine::GameObject&)> walk = [&](const engine::GameObject& o) {
            ++count;
            for (const engine::GameObject* child : o.children())
                walk(*child);
        };
        for (const engine::GameObject* root : world.RootObjects())
            walk(*root);
        return count;
    }

    kit::Weapon& rifle = world.CreateObject("Rifle", &weapons).AddComponent<kit::Weapon>();
    kit::HitSparks& sparks = world.CreateObject("HitSparks").AddComponent<kit::HitSparks>();
};

TEST_F(HitSparksTest, AShotOnTheWallSparksThereAndFadesOutWithinItsLifetime) {
    EXPECT_EQ(sparks.burning(), 0);
    ASSERT_TRUE(rifle.Fire(true));
    Frames(1);
    ASSERT_EQ(rifle.impacts(), 1);
    EXPECT_EQ(rifle.hits(), 0) << "a wall is no hit";
    EXPECT_EQ(sparks.burning(), 1);
    const engine::Vec3 at = Burst(0).transform().position();
    EXPECT_NEAR(at.z, 10, 0.05f) << "on the wall's face";
    EXPECT_NEAR(at.y, 1.6f, 1e-3f);
    EXPECT_GT(Glow(0), 0.8f);
    Frames(4);
    EXPECT_GT(Glow(0), 0.3f);
    EXPECT_LT(Glow(0), 0.8f) << "fading";
    // Ten frames since the shot make 0.167 s, just beyond the life of 0.15 s.
    Frames(5);  // 0.15 s after the strike
    EXPECT_EQ(sparks.burning(), 0);
    EXPECT_FALSE(Burst(0).activeSelf());
}

TEST_F(HitSparksTest, AMissSparksNothingAndAnEnemySparksInItsOwnColour) {
    body.transform().SetEulerAngles({0, 180, 0});  // facing the open south
    ASSERT_TRUE(rifle.Fire(true));
    Frames(1);
    EXPECT_EQ(rifle.impacts(), 0);
    EXPECT_EQ(sparks.burning(), 0);

    body.transform().SetEulerAngles({0, 0, 0});
    engine::GameObject& enemy = world.CreateObject("Enemy");
    enemy.transform().SetLocalPosition({0, 1.6f, 5});
    enemy.AddComponent<kit::EnemyDamage>().hitPoints = 1000;
    world.CreateObject("Chest", &enemy).AddComponent<kit::BodyPart>();
    Frames(10);
    ASSERT_TRUE(rifle.Fire(true));
    Frames(1);
    EXPECT_EQ(rifle.hits(), 1);
    // The miss used up no burst, so this shot lights burst 0.
    ASSERT_EQ(sparks.burning(), 1);
    const engine::Renderer& core = *Burst(0).GetComponent<engine::Renderer>();
    EXPECT_LT(Burst(0).transform().position().z, 5) << "on the alien, before the wall";
    EXPECT_LT(core.color.g, core.color.r / 2) << "the alien's colour, redder than the level's";
}

TEST_F(HitSparksTest, ABurstOfFireLightsTheBurstsRoundAndRoundWithoutMakingObjects) {
    // Taken before the first shot, so the burst objects must already exist by then for the two
    // counts to match.
    const int objects = Objects();
    for (int shot = 0; shot < 3 * kit::HitSparks::kBursts; ++shot) {
        ASSERT_TRUE(rifle.Fire(shot == 0)) << shot;
        // Three frames equal the fire rate of 0.05 s, so the rifle is ready each time. With a life
        // of 0.15 s, three bursts overlap at the end.
        Frames(3);  // a twentieth of a second
    }
    EXPECT_EQ(rifle.impacts(), 3 * kit::HitSparks::kBursts);
    EXPECT_EQ(sparks.burning(), 3) << "the shots of the last 0.15 s";
    EXPECT_EQ(Objects(), objects);
    Frames(10);
    EXPECT_EQ(sparks.burning(), 0);
}

}  // namespace
}  // namespace kittest
