/*
 * Drives a player's weapons frame by frame and checks what shots, swings and blasts do to enemies,
 * to ammunition and to the calls the mission receives. The helpers build weapons and enemies in
 * the fixture's world; a weapon listed with the manager is taken in hand as frames run, so the
 * tests run a frame before they fire. Fire answers whether the attempt went through, and its
 * argument tells a fresh pull (true) from a trigger still held (false). Delays are counted in
 * frames of a sixtieth of a second, with checks on both sides of the moment something is due.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "KitFixture.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Renderer.h"
#include "platform/kit/Blasts.h"
#include "platform/kit/Enemy.h"
#include "platform/kit/Player.h"
#include "platform/kit/Weapon.h"
#include "platform/kit/WeaponManager.h"

namespace kittest {
namespace {

// Slot 1 holds whatever the test puts first among the primaries.
class WeaponTest : public ArmedPlayerTest {
protected:
    kit::Weapon& Make(std::string name, const std::function<void(kit::Weapon&)>& setup = {}) {
        auto& weapon = world.CreateObject(name, &weapons).AddComponent<kit::Weapon>();
        // The object has to be created first: the move empties `name`.
        weapon.weaponName = std::move(name);
        // An omitted setup is an empty std::function, and calling one throws
        // std::bad_function_call.
        if (setup) setup(weapon);
        return weapon;
    }
    // Builds on Make and gives the manager a plain pointer, so the object must stay in the world
    // for as long as the manager may use it.
    kit::Weapon& InHand(std::string name, const std::function<void(kit::Weapon&)>& setup = {}) {
        kit::Weapon& weapon = Make(std::move(name), setup);
        manager.primaryCandidates.push_back(&weapon);
        return weapon;
    }

    // An enemy with one hit zone of the default radius at `at`.
    kit::EnemyDamage& Enemy(std::string name, engine::Vec3 at, float hitPoints = 1000) {
        engine::GameObject& enemy = world.CreateObject(name);
        enemy.transform().SetLocalPosition(at);
        auto& damage = enemy.AddComponent<kit::EnemyDamage>();
        damage.hitPoints = hitPoints;
        // The zone is a child with no offset of its own, so it sits exactly at `at`, and hits on
        // it are charged to the parent's EnemyDamage.
        world.CreateObject(name + " chest", &enemy).AddComponent<kit::BodyPart>();
        return damage;
    }

    engine::CapturingSink log;
};

TEST_F(WeaponTest, FiresAtItsRateIntoWhatItAimsAtAndReloadsFromTheReserve) {
    kit::Weapon& gun = InHand("Rifle", [](kit::Weapon& w) {
        w.bulletsPerClip = w.bulletsLeft = 3;
        w.ammo = 4;
        w.fireRate = 0.09f;  // one shot every sixth frame
        w.reloadTime = 1;
        w.damage = 25;
    });
    kit::EnemyDamage& target = Enemy("Target", {0, 1.6f, 10});
    Frames(1);

    EXPECT_TRUE(gun.Fire(true));
    EXPECT_FALSE(gun.Fire(false));
    // Five frames are 0.083 s, short of 0.09; the sixth makes 0.1 s and the held trigger fires
    // again.
    Frames(5);
    EXPECT_FALSE(gun.Fire(false));
    Frames(1);
    EXPECT_TRUE(gun.Fire(false));
    Frames(6);
    EXPECT_TRUE(gun.Fire(false));
    EXPECT_EQ(gun.bulletsLeft, 0);
    EXPECT_FLOAT_EQ(target.hitPoints, 1000 - 3 * 25);

    Frames(1);
    EXPECT_TRUE(gun.reloading());
    EXPECT_FALSE(gun.Fire(false));
    // With the frame above, 56 frames or 0.93 s of the 1 s reload have passed; ten more make 1.1
    // s. The reload then takes 3 of the 4 reserve rounds and leaves 1.
    Frames(55);
    EXPECT_TRUE(gun.reloading());
    Frames(10);
    EXPECT_FALSE(gun.reloading());
    EXPECT_EQ(gun.bulletsLeft, 3);
    EXPECT_EQ(gun.ammo, 1);

    for (int shot = 0; shot < 3; ++shot) {
        EXPECT_TRUE(gun.Fire(false));
        Frames(6);
    }
    // The six frames after the last shot count too: 71 in all, enough for a second full reload.
    Frames(65);
    EXPECT_EQ(gun.bulletsLeft, 1);  // the reserve gives what it has
    EXPECT_EQ(gun.ammo, 0);
    EXPECT_EQ(gun.shotsFired(), 6);
    // Each refusal above came with rounds still in reserve, so none of them asked for another
    // weapon.
    EXPECT_EQ(mission.Count("Changeweapon next"), 0);
}

// A shot scatters across by the run's first draw and up by its second, in
// that order on every compiler: a target where that order sends the shot is
// hit, and one where the other order would send it is not.
TEST_F(WeaponTest, AShotScattersAcrossByTheFirstDrawAndUpByTheSecond) {
    constexpr float kSpread = 0.3f, kDistance = 10;
    kit::Weapon& gun = InHand("Rifle", [&](kit::Weapon& w) { w.spread = kSpread; });
    engine::Random draws(3);
    // Declarators in one declaration are evaluated left to right, so `across` is surely the first
    // draw; as two arguments of one call their order would be unspecified.
    const float across = draws.Range(-kSpread, kSpread), up = draws.Range(-kSpread, kSpread);
    // Swapping the draws must move the aim point further than a zone is wide: a difference of 0.1
    // puts target and decoy about 1.3 units apart at distance 10, against a zone radius of 0.3.
    ASSERT_GT(std::abs(across - up), 0.1f) << "the seed must tell the two orders apart";
    const engine::Vec3 eye{0, 1.6f, 0};
    auto along = [&](float right, float upward) {
        return eye + engine::Vec3{right, upward, 1}.Normalized() * kDistance;
    };
    kit::EnemyDamage& target = Enemy("Target", along(across, up));
    kit::EnemyDamage& decoy = Enemy("Decoy", along(up, across));
    Frames(1);
    // Seeded after the frame, so that nothing drawn during it can shift the sequence `draws`
    // foretold.
    world.random().Seed(3);

    ASSERT_TRUE(gun.Fire(true));
    EXPECT_LT(target.hitPoints, 1000);
    EXPECT_EQ(decoy.hitPoints, 1000);
}

TEST_F(WeaponTest, SemiAutomaticFiresOncePerPullOfTheTrigger) {
    kit::Weapon& pistol = InHand("Pistol", [](kit::Weapon& w) {
        w.semiAuto = true;
        w.fireRate = 0.05f;
    });
    Frames(1);
    EXPECT_TRUE(pistol.Fire(true));
    // Ten frames are 0.17 s, far beyond the 0.05 s between shots, so the refusal comes from the
    // held trigger and not from the rate.
    Frames(10);
    EXPECT_FALSE(pistol.Fire(false));
    pistol.ReleaseTrigger();
    EXPECT_TRUE(pistol.Fire(false));
    Frames(10);
    // A fresh pull needs no ReleaseTrigger before it.
    EXPECT_TRUE(pistol.Fire(true));
    EXPECT_EQ(pistol.shotsFired(), 3);
}

TEST_F(WeaponTest, AFailedAttemptWithNothingInReserveMovesToTheNextWeapon) {
    // `switching` is a weapon change already under way, which holds back the request for the next
    // one; `movesOn` expects both the mission call and the log line.
    struct Case {
        const char* what;
        int magazine, reserve;
        bool semiAuto, grenade, switching;
        bool movesOn;
    };
    const Case cases[] = {
        {"empty magazine, empty reserve", 0, 0, false, false, false, true},
        {"empty magazine, reserve left", 0, 5, false, false, false, false},
        {"empty, but a switch is running", 0, 0, false, false, true, false},
        {"semi-automatic held after its shot, empty reserve", 5, 0, true, false, false, true},
        {"semi-automatic held after its shot, reserve left", 5, 5, true, false, false, false},
        {"no grenade left", 0, 0, false, true, false, true},
    };
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mission.calls.clear();
        log.Clear();
        kit::Weapon& weapon = Make(c.what, [&](kit::Weapon& w) {
            w.bulletsLeft = c.magazine;
            w.ammo = c.reserve;
            w.semiAuto = c.semiAuto;
            w.doesNotReload = c.grenade;
        });
        // Set for each row, so the one row with a switch running does not affect those after it.
        manager.switching = c.switching;
        // One of five rounds goes, leaving four: the magazine is not empty when the held attempt
        // fails, and the reserve alone decides whether the player moves on.
        if (c.semiAuto) {
            ASSERT_TRUE(weapon.Fire(true));
            Frames(10);
        }
        EXPECT_FALSE(weapon.Fire(!c.semiAuto));
        EXPECT_EQ(mission.Count("Changeweapon next"), c.movesOn ? 1 : 0);
        EXPECT_EQ(log.Contains("OutoffAmmoo"), c.movesOn);
    }
}

TEST_F(WeaponTest, OnlyAFirearmInHandShowsItsAmmunition) {
    InHand("Rifle", [](kit::Weapon& w) {
        w.bulletsLeft = 12;
        w.ammo = 34;
    });
    manager.secondaryCandidates = {&Make("Knife", [](kit::Weapon& w) { w.meleeSwingDelay = 0.3f; })};
    // A firearm that is never selected: if weapons put away also reported, the total below would
    // exceed one per frame.
    manager.meleeCandidates = {&Make("Spare")};
    manager.weaponOrder = {&Make("Hands", [](kit::Weapon& w) { w.unarmed = true; })};
    auto reports = [&] {
        return std::count_if(mission.calls.begin(), mission.calls.end(),
                             [](const std::string& call) { return call.starts_with("SetAmmoDisplay"); });
    };

    Frames(3);
    EXPECT_EQ(mission.Count("SetAmmoDisplay 12 34"), 3);
    EXPECT_EQ(reports(), 3);  // the spare firearm is put away
    for (int slot : {2, 0}) {
        SCOPED_TRACE(slot);
        manager.StartCoroutine(manager.SelectWeapon(slot, false, false));
        Frames(30);
        // Drops what the rifle reported while the switch was still running, so that the next three
        // frames speak for the new weapon alone.
        mission.calls.clear();
        Frames(3);
        EXPECT_EQ(reports(), 0);
    }
}

TEST_F(WeaponTest, AMeleeSwingLandsOnTheNearestZoneInFrontAfterItsDelay) {
    kit::Weapon& knife = InHand("Knife", [](kit::Weapon& w) {
        w.meleeSwingDelay = 0.3f;
        w.meleeRange = 1.8f;
        w.damage = 50;
    });
    // Two of the others test one rule each. "Far" has its centre 1.68 from the eye, inside the 1.8
    // reach, and is spared because "Near" is closer; "Behind" is closer still, at 1, and is spared
    // because the player faces away from it.
    kit::EnemyDamage& nearest = Enemy("Near", {0, 1.6f, 1.2f}, 100);
    kit::EnemyDamage& farther = Enemy("Far", {0.5f, 1.6f, 1.6f}, 100);
    kit::EnemyDamage& behind = Enemy("Behind", {0, 1.6f, -1}, 100);
    kit::EnemyDamage& outOfReach = Enemy("Out of reach", {0, 1.6f, 3}, 100);
    Frames(1);

    EXPECT_TRUE(knife.Fire(true));
    // Twelve frames are 0.2 s, before the 0.3 s delay is up; twelve more make 0.4 s.
    Frames(12);
    EXPECT_FLOAT_EQ(nearest.hitPoints, 100);
    Frames(12);
    EXPECT_FLOAT_EQ(nearest.hitPoints, 50);
    EXPECT_FLOAT_EQ(farther.hitPoints, 100);
    EXPECT_FLOAT_EQ(behind.hitPoints, 100);
    EXPECT_FLOAT_EQ(outOfReach.hitPoints, 100);
    EXPECT_EQ(knife.ammo, 90);  // a blade spends nothing
}

TEST_F(WeaponTest, ABlastHurtsEachEnemyOnceFallingOffWithDistance) {
    // Three zones of one enemy inside the blast: legs nearest, a head that would hurt triple.
    engine::GameObject& trooper = world.CreateObject("Trooper");
    trooper.transform().SetLocalPosition({1, 0, 0});
    auto& trooperDamage = trooper.AddComponent<kit::EnemyDamage>();
    trooperDamage.hitPoints = 1000;
    for (float height : {0.5f, 1.2f, 1.7f}) {
        auto& part = world.CreateObject("Part", &trooper).AddComponent<kit::BodyPart>();
        part.transform().SetLocalPosition({0, height, 0});
        // Picks the zone at 1.7, the head. Its surface is 1.26 from the burst, so counting it
        // would cost about 268 points, not the 94 expected from the legs.
        if (height > 1.5f) {
            part.headShotSound = std::make_shared<engine::AudioClip>(engine::AudioClip{"headshot.wav", 1});
            part.damageMultiplier = 3;
        }
    }
    kit::EnemyDamage& second = Enemy("Second", {4, 0.5f, 0});
    kit::EnemyDamage& faraway = Enemy("Far away", {9, 0.5f, 0});
    kit::Blasts& blasts = world.CreateObject("Blasts").AddComponent<kit::Blasts>();

    engine::GameObject& grenade = world.CreateObject("Grenade");
    grenade.transform().SetLocalPosition({0, 0.5f, 0});
    auto& projectile = grenade.AddComponent<kit::GrenadeProjectile>();
    projectile.fuseTime = 0.5f;
    projectile.blastRadius = 6;
    projectile.damage = 100;

    // 25 frames are 0.42 s, short of the 0.5 s fuse; ten more make 0.58 s.
    Frames(25);
    EXPECT_FALSE(projectile.exploded());
    EXPECT_FLOAT_EQ(trooperDamage.hitPoints, 1000);
    Frames(10);
    // Distances are to each zone's surface: 1 - 0.3 for the trooper's legs, 4 - 0.3 for the second.
    EXPECT_NEAR(trooperDamage.hitPoints, 1000 - 100 * (1 - 0.5f * 0.7f / 6), 1e-3);
    // Damage falls in a straight line to half at the blast's edge: the trooper loses 94.17 at 0.7
    // and this enemy 69.17 at 3.7.
    EXPECT_NEAR(second.hitPoints, 1000 - 100 * (1 - 0.5f * 3.7f / 6), 1e-3);
    // Its zone's surface is 8.7 away, beyond the radius of 6.
    EXPECT_FLOAT_EQ(faraway.hitPoints, 1000);
    EXPECT_EQ(mission.Count("HeadShot"), 0);
    // The burst takes the grenade out of the world, which is why `projectile` is read only before
    // it.
    EXPECT_EQ(world.Find("Grenade"), nullptr);

    // Where it burst, the mission's blasts show it.
    ASSERT_EQ(blasts.showing(), 1);
    EXPECT_FLOAT_EQ(world.Find("Blasts/Blast0")->transform().position().y, 0.5f);
}

}  // namespace
}  // namespace kittest
