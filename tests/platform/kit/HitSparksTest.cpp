/*
 * Tests kit::HitSparks, first through its static functions for fading, splash kind and colour,
 * then by firing weapons in a small world. In the fixture a shot goes from the camera's aim to a
 * wall or an enemy, and the sparks component, which holds pointers to the weapons, answers with a
 * burst and, on a wall, a hole. The effect is read after at least one frame has run, so tests
 * fire, advance frames and then look at counts and at child objects found by name. Timings rest on
 * sixty frames to the second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "KitFixture.h"
#include "platform/engine/Renderer.h"
#include "platform/kit/Enemy.h"
#include "platform/kit/HitSparks.h"
#include "platform/kit/Weapon.h"

namespace kittest {
namespace {

using kit::HitSparks;
using kit::Splash;

TEST(HitSparksGlowTest, ABurstFadesEvenlyOverItsLifeAndStaysDark) {
    // Glow falls in a straight line from 1 to 0 and stays at 0 past the end: 0.03 s of a 0.15 s
    // life is a fifth gone, so 0.8 is left, and 0.3 s gives 0 rather than -1.
    const std::pair<float, float> cases[] = {
        {0, 1}, {0.03f, 0.8f}, {0.075f, 0.5f}, {0.12f, 0.2f}, {0.15f, 0}, {0.3f, 0},
    };
    for (const auto& [age, glow] : cases)
        EXPECT_NEAR(HitSparks::Glow(age, 0.15f), glow, 1e-5f) << "at " << age << " s";
    // A plain age / life would be 0 / 0 here, a NaN that fails the comparison, so a life of zero
    // needs its own answer.
    EXPECT_EQ(HitSparks::Glow(0, 0), 0) << "no life, no glow";
}

// Every surface of the three themes throws up what it is made of.
TEST(HitSparksSplashTest, EachThemeSurfaceThrowsUpWhatItIsMadeOf) {
    // A name outside the themes falls back to Dust and raises no error, so a misspelt material on
    // a scene object would show up merely as dust.
    const std::pair<const char*, Splash> cases[] = {
        {"desert-sand", Splash::Dust},
        {"desert-rock", Splash::Dust},
        {"desert-sandbags", Splash::Dust},
        {"desert-adobe", Splash::Dust},
        {"desert-metal", Splash::Sparks},
        {"desert-wood", Splash::Splinters},
        {"frozen-snow", Splash::Snow},
        {"frozen-ice", Splash::Snow},
        {"frozen-concrete", Splash::Grit},
        {"frozen-steel", Splash::Sparks},
        {"hive-night-ground", Splash::Grit},
        {"hive-resin", Splash::Goo},
        {"hive-chitin", Splash::Goo},
        {"hive-veins", Splash::Goo},
        {"hive-metal", Splash::Sparks},
        {"no-such-surface", Splash::Dust},
        {"", Splash::Dust},
    };
    for (const auto& [material, splash] : cases)
        EXPECT_EQ(HitSparks::SplashOf(material), splash) << material;
}

TEST(HitSparksSplashTest, BodiesLeaveNoMarkAndEverySplashHasItsOwnColours) {
    std::set<std::tuple<float, float, float>> chips;
    for (Splash s : {Splash::Dust, Splash::Grit, Splash::Snow, Splash::Sparks, Splash::Splinters, Splash::Goo,
                     Splash::Blood, Splash::Ichor}) {
        const kit::SplashLook& look = HitSparks::LookOf(s);
        // The set drops equal colours, so the size of 8 checked below holds just when no two
        // splashes share a chip colour.
        chips.insert({look.chips.r, look.chips.g, look.chips.b});
        const bool body = s == Splash::Blood || s == Splash::Ichor;
        EXPECT_EQ(look.hole.a > 0, !body) << static_cast<int>(s);
    }
    EXPECT_EQ(chips.size(), 8u);
    const kit::SplashLook& blood = HitSparks::LookOf(Splash::Blood);
    const kit::SplashLook& ichor = HitSparks::LookOf(Splash::Ichor);
    EXPECT_GT(blood.puff.r, 4 * blood.puff.g) << "blood is red";
    EXPECT_GT(ichor.puff.g, ichor.puff.r) << "ichor is green";
}

// The player at the origin looking north with a rifle, a steel wall ten metres ahead.
class HitSparksTest : public ArmedPlayerTest {
protected:
    // Zero spread keeps shots on the aim, the fire rate of 0.05 s equals three frames, and the
    // huge clip keeps reloads out of the long test. The wall is 1 deep and centred at z 10.5, so
    // its near face is at z 10.
    HitSparksTest() {
        rifle.spread = 0;
        rifle.fireRate = 0.05f;
        rifle.bulletsLeft = rifle.bulletsPerClip = 100000;
        manager.primaryCandidates.push_back(&rifle);
        kit::BoxCollider& wall = Box("Wall", {0, 2, 10.5f}, {20, 4, 1});
        wall.gameObject().AddComponent<engine::Renderer>().material = "frozen-steel";
        sparks.weapons = {&rifle};
        Frames(2);
    }
    // A burst's object, and its core.
    engine::GameObject& Burst(int n) { return *world.Find("HitSparks/Burst" + std::to_string(n)); }
    const engine::Renderer& Core(int n) { return *Burst(n).GetComponent<engine::Renderer>(); }
    engine::GameObject& Hole(int n) { return *world.Find("HitSparks/Hole" + std::to_string(n)); }
    kit::EnemyDamage& Enemy(engine::Vec3 at) {
        engine::GameObject& enemy = world.CreateObject("Enemy");
        enemy.transform().SetLocalPosition(at);
        kit::EnemyDamage& damage = enemy.AddComponent<kit::EnemyDamage>();
        damage.hitPoints = 1e6f;
        world.CreateObject("Chest", &enemy).AddComponent<kit::BodyPart>();
        return damage;
    }

    kit::Weapon& rifle = world.CreateObject("Rifle", &weapons).AddComponent<kit::Weapon>();
    HitSparks& sparks = world.CreateObject("HitSparks").AddComponent<HitSparks>();
};

TEST_F(HitSparksTest, AShotOnSteelSparksThereAndLeavesAHoleThatOutlastsTheSparks) {
    EXPECT_EQ(sparks.burning(), 0);
    EXPECT_EQ(sparks.holesShown(), 0);
    ASSERT_TRUE(rifle.Fire(true));
    Frames(1);
    ASSERT_EQ(rifle.impacts(), 1);
    EXPECT_EQ(rifle.hits(), 0) << "a wall is no hit";
    EXPECT_EQ(sparks.burning(), 1);
    const engine::Vec3 at = Burst(0).transform().position();
    EXPECT_NEAR(at.z, 10, 0.05f) << "on the wall's face";
    EXPECT_NEAR(at.y, 1.6f, 1e-3f);
    EXPECT_GT(Core(0).color.a, 0.8f);
    EXPECT_GT(Core(0).color.r, 2) << "a hot spark off steel";

    ASSERT_EQ(sparks.holesShown(), 1);
    const engine::Transform& hole = Hole(0).transform();
    EXPECT_GT(hole.position().z, 10 - 0.02f) << "just off the wall, on the shooter's side";
    EXPECT_LT(hole.position().z, 10);
    // The sign is dropped because a flat mark may face into the wall or out of it; a forward z of
    // 1 or -1 both mean it lies flush.
    EXPECT_NEAR(std::fabs(hole.forward().z), 1, 1e-3f) << "its flat side on the wall";

    Frames(4);
    EXPECT_LT(Core(0).color.a, 0.8f) << "fading";
    Frames(60);  // a second
    EXPECT_EQ(sparks.burning(), 0);
    EXPECT_FALSE(Burst(0).activeSelf());
    EXPECT_EQ(sparks.holesShown(), 1) << "the hole stays";
    // Waits a second longer than holeSeconds, so rounding in the frame steps cannot leave the hole
    // just short of its end.
    Frames(static_cast<int>((sparks.holeSeconds + 1) * 60));
    EXPECT_EQ(sparks.holesShown(), 0) << "until its time is up";
}

TEST_F(HitSparksTest, AMissShowsNothingAndAnEnemyBleedsAsItsMaterialSays) {
    body.transform().SetEulerAngles({0, 180, 0});  // facing the open south
    ASSERT_TRUE(rifle.Fire(true));
    Frames(1);
    EXPECT_EQ(rifle.impacts(), 0);
    EXPECT_EQ(sparks.burning(), 0);

    body.transform().SetEulerAngles({0, 0, 0});
    kit::EnemyDamage& soldier = Enemy({0, 1.6f, 5});
    soldier.gameObject().AddComponent<kit::ImpactMaterial>().splash = Splash::Blood;
    // Ten frames are about 0.17 s, well past the 0.05 s between shots, and give the new enemy time
    // to start up before the rifle fires again.
    Frames(10);
    ASSERT_TRUE(rifle.Fire(true));
    Frames(1);
    EXPECT_EQ(rifle.hits(), 1);
    ASSERT_EQ(sparks.burning(), 1);
    EXPECT_LT(Burst(0).transform().position().z, 5) << "on the body, before the wall";
    EXPECT_GT(Core(0).color.r, 5 * Core(0).color.g) << "blood";
    EXPECT_EQ(sparks.holesShown(), 0) << "a body keeps no hole";

    // The soldier makes way because the alien stands on the same spot; left active, it could take
    // the shot and bleed red.
    soldier.gameObject().SetActive(false);
    Enemy({0, 1.6f, 5});  // no material of its own: an alien
    Frames(10);
    ASSERT_TRUE(rifle.Fire(true));
    Frames(1);
    EXPECT_GT(Core(1).color.g, Core(1).color.r) << "ichor";
}

// A crate of wood with a band of steel round it: the collider is the whole box, the
// looks are its parts.
TEST_F(HitSparksTest, AStructureSplashesWithThePartTheShotStrikes) {
    kit::BoxCollider& crate = Box("Crate", {0, 1, 5.5f}, {2, 2, 1});
    engine::GameObject& lower = world.CreateObject("Lower", &crate.gameObject());
    lower
        .AddComponent<engine::Renderer>(engine::Renderer::Shape::Box, engine::Vec3{2, 2, 1},
                                        engine::Color::White())
        .material = "desert-wood";
    engine::GameObject& band = world.CreateObject("Band", &crate.gameObject());
    band.transform().SetLocalPosition({0, 0.6f, 0});
    band.AddComponent<engine::Renderer>(engine::Renderer::Shape::Box, engine::Vec3{2.02f, 0.2f, 1.02f},
                                        engine::Color::White())
        .material = "desert-metal";
    // The band's centre is at 1 + 0.6 = 1.6 and it is 0.2 high, so it covers 1.5 to 1.7. Height
    // 1.6 must give steel though the wooden box spans it too; 0.5 and 1.2 touch wood alone. The
    // band stands 0.01 proud of the wood, which puts a test point at z 5 on the wood's face but
    // just inside the steel.
    const struct {
        float height;
        Splash splash;
    } cases[] = {{0.5f, Splash::Splinters}, {1.6f, Splash::Sparks}, {1.2f, Splash::Splinters}};
    for (const auto& c : cases)
        EXPECT_EQ(HitSparks::SplashAt(&crate.gameObject(), {0, c.height, 5}, false), c.splash) << c.height;
    EXPECT_EQ(HitSparks::SplashAt(nullptr, {}, false), Splash::Dust);
}

TEST_F(HitSparksTest, AMeleeBlowSlashesAndBleedsWhereItLands) {
    kit::Weapon& knife = world.CreateObject("Knife", &weapons).AddComponent<kit::Weapon>();
    // A swing delay of 0.1 s is six frames: after the first five (0.083 s) nothing may show, and
    // two more (0.117 s) bring the blow.
    knife.meleeSwingDelay = 0.1f;
    knife.fireRate = 0.5f;
    knife.damage = 10;
    knife.gameObject().SetActive(true);
    sparks.weapons.push_back(&knife);
    Enemy({0, 1.6f, 1.2f}).gameObject().AddComponent<kit::ImpactMaterial>().splash = Splash::Blood;
    Frames(2);
    ASSERT_TRUE(knife.Fire(true));
    Frames(5);
    EXPECT_EQ(sparks.burning(), 0) << "the blow has not landed yet";
    Frames(2);
    ASSERT_EQ(knife.hits(), 1);
    ASSERT_EQ(sparks.burning(), 1);
    const engine::GameObject& slash = *world.Find("HitSparks/Burst0/Slash");
    EXPECT_TRUE(slash.activeSelf());
    EXPECT_LT(Burst(0).transform().position().z, 1.2f) << "on the body's near side";
    EXPECT_GT(Core(0).color.r, 5 * Core(0).color.g);
    EXPECT_GT(Core(0).size.x, 1.5f * HitSparks::LookOf(Splash::Blood).coreSize) << "larger than a bullet's";
}

// A long fight: thousands of shots make no object, and what shows never passes the pools.
TEST_F(HitSparksTest, ThousandsOfShotsReuseTheBurstsAndHolesWithoutMakingObjects) {
    // Counted after the fixture's two frames, so the pooled bursts and holes must exist by then;
    // one made later, on first use, would break the equality at the end.
    const int objects = enginetest::CountObjects(world);
    int mostBurning = 0, mostHoles = 0;
    // Yaw runs from -30 to 29 degrees, and 10 * tan(30) is about 5.8, so the sweep stays on a wall
    // that reaches 10 to each side and all 3000 shots can strike it.
    for (int shot = 0; shot < 3000; ++shot) {
        // Sweep the wall so that the holes spread along it.
        body.transform().SetEulerAngles({0, static_cast<float>(shot % 60) - 30, 0});
        ASSERT_TRUE(rifle.Fire(shot == 0)) << shot;
        Frames(3);  // a twentieth of a second
        mostBurning = std::max(mostBurning, sparks.burning());
        mostHoles = std::max(mostHoles, sparks.holesShown());
    }
    EXPECT_EQ(rifle.impacts(), 3000);
    EXPECT_EQ(enginetest::CountObjects(world), objects);
    EXPECT_GT(mostBurning, HitSparks::kBursts / 2);
    EXPECT_LE(mostBurning, HitSparks::kBursts);
    EXPECT_EQ(mostHoles, HitSparks::kHoles) << "every hole in use, none more";
    Frames(60);
    EXPECT_EQ(sparks.burning(), 0);
}

}  // namespace
}  // namespace kittest
