/*
 * Checks an enemy from registration to death: how damage turns into a kind of death and a report
 * to the mission, how an indicator on the canvas points at it, and how it notices, walks, shoots,
 * takes cover and staggers. The fixture sets up a player at the origin, a registry and an
 * indicator template. Tests spawn enemies, change the brain's settings, then step frames; enemies
 * register in the first frame, so the lists are read after it. A second fixture adds a floor for
 * the fighting tests, and the hit chance is checked as a plain function.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "KitFixture.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/kit/Enemy.h"
#include "platform/kit/Player.h"

namespace kittest {
namespace {

using Death = kit::EnemyDamage::Death;

// The player at the origin facing north, a registry, and a HUD canvas holding the indicator
// template the mission hands out.
class EnemyTest : public KitTest {
protected:
    EnemyTest() {
        body.tag = "Player";
        player = &body.AddComponent<kit::Player>();
        canvas.transform().SetLocalPosition({0, 0, 0});
        // Off centre, so that a copy found at zero must have been moved there rather than left at
        // the template's place.
        indicatorTemplate.transform().SetLocalPosition({300, -200, 0});
        indicatorTemplate.AddComponent<engine::RectTransform>(engine::Vec2{40, 60});
        indicatorTemplate.AddComponent<engine::Image>("arrow").color = {1, 0, 0, 0.5f};
        world.CreateObject("Glow", &indicatorTemplate).AddComponent<engine::Image>("glow");
        indicatorTemplate.SetActive(false);
        mission.enemyIndicator = &indicatorTemplate;
        mission.canvasMain = &canvas;
    }

    // Pointers into the world, valid only while the enemy's object lives. A plain death destroys
    // it within a frame, and after that the pointers may be compared but not followed.
    struct Enemy {
        engine::GameObject* object;
        kit::EnemyBrain* brain;
        kit::EnemyDamage* damage;
        kit::BodyPart* head;
        kit::BodyPart* chest;
    };
    // An enemy with a head and a chest zone. It stays put unless a test lets it hunt.
    Enemy Spawn(const std::string& name, engine::Vec3 at, int limbs = 0) {
        engine::GameObject& o = world.CreateObject(name);
        o.transform().SetLocalPosition(at);
        auto& brain = o.AddComponent<kit::EnemyBrain>();
        brain.noticeRadius = 0;
        auto& damage = o.AddComponent<kit::EnemyDamage>();
        auto zone = [&](const char* part, float height) -> kit::BodyPart& {
            auto& z = world.CreateObject(part, &o).AddComponent<kit::BodyPart>();
            z.transform().SetLocalPosition({0, height, 0});
            return z;
        };
        kit::BodyPart& head = zone("Head", 1.7f);
        // The head alone gets a sound and a doubled multiplier, so a hit of 10 there costs 20 hit
        // points.
        head.headShotSound = std::make_shared<engine::AudioClip>(engine::AudioClip{"headshot.wav", 1});
        head.damageMultiplier = 2;
        kit::BodyPart& chest = zone("Chest", 1.2f);
        for (int i = 0; i < limbs; ++i) {
            auto& limb = world.CreateObject("Limb", &o).AddComponent<kit::RigidBody>();
            limb.isKinematic = true;
            damage.ragdollBodies.push_back(&limb);
        }
        return {&o, &brain, &damage, &head, &chest};
    }
    // The indicator's arrow: up on the canvas turned by the indicator's rotation.
    engine::Vec3 Arrow(size_t index) const {
        // On the canvas x is right and y is up, so (1, 0, 0) points right. The index is
        // range-checked, and the entry must not be null.
        return registry.indicators.at(index)->transform().localRotation() * engine::Vec3::Up();
    }

    engine::CapturingSink log;
    engine::GameObject& body = world.CreateObject("Player");
    kit::Player* player;
    kit::NpcRegistry& registry = world.CreateObject("Npcs").AddComponent<kit::NpcRegistry>();
    engine::GameObject& canvas = world.CreateObject("CanvasMain");
    engine::GameObject& indicatorTemplate = world.CreateObject("Indicator", &canvas);
};

// ---------------------------------------------------------------- deaths

TEST_F(EnemyTest, TheDeathFollowsTheLimbsTheAnimationAndTheRagdollState) {
    struct Case {
        int limbs;
        bool animation, ragdollActive;
        Death death;
        int reports;
    };
    // Two limbs give a ragdoll whether or not there is a death animation, unless the ragdoll is
    // already active, when the hit causes no death at all. With fewer than two, the animation
    // decides between Animated and Plain, and an active ragdoll does not stop the animated death.
    const Case cases[] = {
        {0, true, false, Death::Animated, 1}, {1, true, true, Death::Animated, 1},
        {0, false, false, Death::Plain, 0},   {1, false, false, Death::Plain, 0},
        {2, true, false, Death::Ragdoll, 1},  {2, false, false, Death::Ragdoll, 1},
        {2, true, true, Death::None, 0},
    };
    int index = 0;
    for (const Case& c : cases) {
        std::string name = "Enemy" + std::to_string(index++);
        SCOPED_TRACE(name);
        Enemy e = Spawn(name, {0, 0, 40}, c.limbs);
        e.damage->hasDeathAnimation = c.animation;
        e.damage->ragdollActive = c.ragdollActive;
        Frames(1);
        ASSERT_THAT(registry.npcs, ::testing::Contains(e.brain));
        mission.calls.clear();

        e.chest->ApplyDamage(150, true);
        EXPECT_EQ(e.damage->death(), c.death);
        EXPECT_EQ(mission.Count("EnemyKilled"), c.reports);
        bool reported = c.reports > 0;
        // A reported death takes the enemy off the registry at once. A plain death is not
        // reported, so the enemy is still registered here and leaves with its object in the next
        // frame.
        EXPECT_EQ(e.brain->registered(), !reported);
        if (c.death == Death::Ragdoll) {
            EXPECT_TRUE(e.damage->ragdollActive);
            for (kit::RigidBody* limb : e.damage->ragdollBodies) {
                EXPECT_FALSE(limb->isKinematic);
                EXPECT_GT(limb->velocity.Length(), 0);
            }
        }
        Frames(1);
        EXPECT_EQ(world.Find(name) == nullptr, c.death == Death::Plain);
        EXPECT_EQ(world.Find(name + " wreck") != nullptr, c.death == Death::Plain);
        if (c.death == Death::Plain) {
            // The object is gone, so the brain's address is only compared, never followed.
            EXPECT_THAT(registry.npcs, ::testing::Not(::testing::Contains(e.brain)));
        }
    }
}

TEST_F(EnemyTest, ADeathIsReportedOnceWhateverHitsFollow) {
    Enemy e = Spawn("Enemy", {0, 0, 40});
    Frames(1);
    e.chest->ApplyDamage(120, true);
    EXPECT_EQ(e.damage->death(), Death::Animated);
    // Taken after the fatal hit, so any later change would show that a dead enemy was still being
    // damaged.
    float left = e.damage->hitPoints;
    for (int i = 0; i < 3; ++i) {
        e.chest->ApplyDamage(50, true);
        Frames(10);
    }
    EXPECT_FLOAT_EQ(e.damage->hitPoints, left);
    EXPECT_EQ(mission.Count("EnemyKilled"), 1);
}

TEST_F(EnemyTest, EveryHeadHitFromThePlayerCountsKillingOrNot) {
    Enemy e = Spawn("Enemy", {0, 0, 40});
    Frames(1);
    e.head->ApplyDamage(10, true);
    e.head->ApplyDamage(10, true);
    EXPECT_EQ(mission.Count("HeadShot"), 2);
    EXPECT_FLOAT_EQ(e.damage->hitPoints, 100 - 2 * 2 * 10);
    EXPECT_EQ(e.damage->death(), Death::None);
    EXPECT_TRUE(log.Contains("only headshot detected"));

    e.chest->ApplyDamage(10, true);
    // The false marks a hit that is not the player's, so the headshot count stays at 2. The next
    // head hit, 40 doubled to 80, exceeds even the 60 points left before these two, so it kills
    // and is counted both as a headshot and as a kill.
    e.head->ApplyDamage(10, false);
    EXPECT_EQ(mission.Count("HeadShot"), 2);
    e.head->ApplyDamage(40, true);
    EXPECT_EQ(mission.Count("HeadShot"), 3);
    EXPECT_EQ(mission.Count("EnemyKilled"), 1);
}

TEST_F(EnemyTest, AReportedDeathStopsTheEnemyTopplesItAndHidesItFiveSecondsLater) {
    Enemy e = Spawn("Enemy", {0, 0, 3});
    e.brain->noticeRadius = 18;
    // In reach and facing the player, it attacks in the first frame. It would go on doing so if it
    // lived, which gives the unchanged count at the end its meaning.
    e.object->transform().SetEulerAngles({0, 180, 0});
    Frames(1);
    ASSERT_EQ(e.brain->attacksMade(), 1);
    e.chest->ApplyDamage(500, true);
    EXPECT_FALSE(e.brain->isActiveAndEnabled());
    Frames(120);                                              // past the dying animation's 1.5 s
    EXPECT_NEAR(e.object->transform().forward().y, 1, 1e-3);  // on its back
    Frames(170);                                              // 4.83 s
    EXPECT_TRUE(e.object->activeSelf());
    Frames(20);
    EXPECT_FALSE(e.object->activeSelf());
    EXPECT_EQ(e.brain->attacksMade(), 1);  // in reach and facing the player all along
}

// ---------------------------------------------------------------- indicators

TEST_F(EnemyTest, EachEnemyGetsACopyOfTheIndicatorAtTheCanvasCentre) {
    Spawn("Enemy", {0, 0, 10});
    Frames(1);
    // Both lists run in step: the indicator at an index belongs to the enemy at that index.
    ASSERT_EQ(registry.npcs.size(), 1u);
    ASSERT_EQ(registry.indicators.size(), 1u);
    engine::GameObject* copy = registry.indicators[0];
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &indicatorTemplate);
    EXPECT_EQ(copy->name, "Indicator");
    EXPECT_EQ(copy->parent(), &canvas);
    EXPECT_EQ(copy->transform().localPosition(), engine::Vec3::Zero());
    EXPECT_EQ(copy->GetComponent<engine::RectTransform>()->size, (engine::Vec2{40, 60}));
    EXPECT_EQ(copy->GetComponent<engine::Image>()->sprite, "arrow");
    EXPECT_EQ(copy->GetComponent<engine::Image>()->color, (engine::Color{1, 0, 0, 0.5f}));
    ASSERT_NE(copy->Find("Glow"), nullptr);
    EXPECT_EQ(copy->Find("Glow")->GetComponent<engine::Image>()->sprite, "glow");
    EXPECT_TRUE(copy->activeSelf());  // the enemy is near
    EXPECT_FALSE(indicatorTemplate.activeSelf());
}

TEST_F(EnemyTest, AnIndicatorShowsOnlyForAnEnemyNearerThanTwentyFiveUnits) {
    Spawn("Near", {0, 0, 24.9f});
    // At exactly 25 the indicator is off, so the limit itself counts as too far.
    Spawn("Far", {0, 0, 25});
    Frames(2);
    EXPECT_TRUE(registry.indicators[0]->activeSelf());
    EXPECT_FALSE(registry.indicators[1]->activeSelf());
}

TEST_F(EnemyTest, AnIndicatorTurnsClockwiseForAnEnemyToTheRight) {
    struct Case {
        const char* what;
        engine::Vec3 enemy;
        float playerYaw;
        engine::Vec3 arrow;
    };
    const float d = 0.70710678f;
    // Each arrow is the enemy's direction as the player sees it, ahead being up. In the last row a
    // yaw of 90 faces the player along x, so the enemy at (10, 5, 0) is straight ahead and its 5
    // units of height change nothing.
    const Case cases[] = {
        {"ahead", {0, 0, 10}, 0, {0, 1, 0}},
        {"right", {10, 0, 0}, 0, {1, 0, 0}},
        {"left", {-10, 0, 0}, 0, {-1, 0, 0}},
        {"behind on the right", {10, 0, -10}, 0, {d, -d, 0}},
        {"ahead of a player facing east", {10, 5, 0}, 90, {0, 1, 0}},
    };
    Enemy e = Spawn("Enemy", {0, 0, 10});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e.object->transform().SetLocalPosition(c.enemy);
        body.transform().SetEulerAngles({0, c.playerYaw, 0});
        Frames(1);
        engine::Vec3 arrow = Arrow(0);
        EXPECT_NEAR(arrow.x, c.arrow.x, 1e-4);
        EXPECT_NEAR(arrow.y, c.arrow.y, 1e-4);
        EXPECT_NEAR(arrow.z, 0, 1e-4);
    }
    e.object->transform().SetLocalPosition({10, 0, 0});
    body.transform().SetEulerAngles({0, 0, 0});
    Frames(1);
    // A clockwise turn is negative about z, and the angle is read back as a positive one, so -90
    // appears as 270.
    EXPECT_NEAR(registry.indicators[0]->transform().localEulerAngles().z, 270, 1e-2);  // -90
}

TEST_F(EnemyTest, UnregisteringRemovesTheEnemyAndDestroysItsIndicator) {
    Enemy a = Spawn("A", {0, 0, 5});
    Enemy b = Spawn("B", {0, 0, 6});
    Enemy c = Spawn("C", {0, 0, 7});
    Frames(1);
    ASSERT_EQ(registry.indicators.size(), 3u);
    engine::GameObject* first = registry.indicators[0];
    engine::GameObject* last = registry.indicators[2];
    // Watches the object without keeping it alive or touching it, so its destruction can be seen
    // afterwards.
    std::weak_ptr<void> middle = registry.indicators[1]->Lifetime();

    b.brain->Unregister();
    // Both lists close the gap in the same call, before a frame has run; the indicator's object
    // only has to be gone a frame later.
    EXPECT_THAT(registry.npcs, ::testing::ElementsAre(a.brain, c.brain));
    EXPECT_THAT(registry.indicators, ::testing::ElementsAre(first, last));
    Frames(1);
    EXPECT_TRUE(middle.expired());
}

TEST_F(EnemyTest, WithoutAMissionEnemiesStillRegisterWithAnEmptyIndicator) {
    // Done before the first frame, in which enemies register and would otherwise take a template
    // from the mission.
    kit::MissionHooks::current = nullptr;
    Enemy e = Spawn("Enemy", {0, 0, 5});
    Frames(2);
    EXPECT_THAT(registry.npcs, ::testing::ElementsAre(e.brain));
    // A null entry holds the place, so both lists keep the same length and unregistering still
    // works on matching entries.
    EXPECT_THAT(registry.indicators, ::testing::ElementsAre(nullptr));
    e.head->ApplyDamage(200, true);
    EXPECT_EQ(e.damage->death(), Death::Animated);
    EXPECT_TRUE(registry.npcs.empty());
    EXPECT_TRUE(registry.indicators.empty());
}

// ---------------------------------------------------------------- hunting

TEST_F(EnemyTest, AnIdleEnemyNoticesANearPlayerInSightAndAttacksAtItsInterval) {
    Enemy near = Spawn("Near", {0, 0, 5});
    Enemy hidden = Spawn("Hidden", {0, 0, -5});
    Enemy far = Spawn("Far", {20, 0, 0});
    for (const Enemy& e : {near, hidden, far}) {
        e.brain->noticeRadius = 18;
        e.brain->attackInterval = 1.5f;
        e.brain->attackDamage = 4;
        e.brain->burstLength = 0;                           // keeps firing
        e.object->transform().SetEulerAngles({0, 180, 0});  // facing south
    }
    near.brain->attackRange = 12;
    Enemy turning = Spawn("Turning", {5, 0, 0});  // in range, but facing away and slow to turn
    turning.brain->noticeRadius = 18;
    turning.brain->turnSpeed = 30;
    // It has to come round 180 degrees but manages 30 a second, about 95 in the 3.18 s of this
    // test. It notices the player with its back turned, yet cannot fire.
    turning.object->transform().SetEulerAngles({0, 90, 0});
    Box("Wall", {0, 1.5f, -2.5f}, {20, 3, 0.5f});

    Frames(1);
    EXPECT_TRUE(near.brain->huntPlayer);
    EXPECT_FALSE(hidden.brain->huntPlayer);
    EXPECT_FALSE(far.brain->huntPlayer);
    EXPECT_EQ(near.brain->attacksMade(), 1);

    std::vector<int> attacks;
    // Each pair of waits ends just before and just after a due attack, so one that comes clearly
    // early or late is caught.
    for (int frames : {80, 20, 70, 20}) {  // to 1.35, 1.68, 2.85 and 3.18 s
        Frames(frames);
        attacks.push_back(near.brain->attacksMade());
    }
    EXPECT_THAT(attacks, ::testing::ElementsAre(1, 2, 2, 3));              // at 0, 1.5 and 3 s
    EXPECT_FLOAT_EQ(player->hitPoints, 100 - 4 * near.brain->hitsMade());  // only hits hurt
    EXPECT_EQ(hidden.brain->attacksMade() + far.brain->attacksMade(), 0);
    EXPECT_TRUE(turning.brain->huntPlayer);
    EXPECT_EQ(turning.brain->attacksMade(), 0);
}

TEST_F(EnemyTest, TheAlarmSendsAnEnemyHuntingAPlayerItCannotSee) {
    Enemy guard = Spawn("Guard", {30, 0, 0});
    guard.brain->noticeRadius = 10;
    guard.brain->alarmDelay = 2;
    // As far away as the guard and with the same radius, but without an alarm delay set, so only
    // the alarm can explain the difference.
    Enemy deaf = Spawn("Deaf", {-30, 0, 0});
    deaf.brain->noticeRadius = 10;
    Frames(110);  // 1.83 s
    EXPECT_FALSE(guard.brain->huntPlayer);
    Frames(12);
    EXPECT_TRUE(guard.brain->huntPlayer);
    EXPECT_LT(guard.object->transform().position().x, 30);
    EXPECT_FALSE(deaf.brain->huntPlayer);
}

TEST_F(EnemyTest, NoAttackWhileTheGameIsPaused) {
    Enemy e = Spawn("Enemy", {0, 0, 5});
    e.brain->noticeRadius = 18;
    e.brain->burstLength = 0;
    e.object->transform().SetEulerAngles({0, 180, 0});
    Frames(1);
    ASSERT_EQ(e.brain->attacksMade(), 1);
    world.time().timeScale = 0;
    // Five seconds of frames pass while game time stands still, and none of it may count towards
    // the attack interval.
    Frames(300);
    EXPECT_EQ(e.brain->attacksMade(), 1);
    world.time().timeScale = 1;
    // 100 frames are 1.67 s of game time, enough for exactly one more attack.
    Frames(100);
    EXPECT_EQ(e.brain->attacksMade(), 2);
}

// Without ground to walk (no mesh) an enemy makes straight for the player.
TEST_F(EnemyTest, AWokenEnemyTurnsClosesInWithinItsRangeAndIsStoppedByWalls) {
    Enemy walker = Spawn("Walker", {0, 0, 20});  // facing north, away from the player
    Enemy walled = Spawn("Walled", {0, 0, -20});
    Box("Wall", {0, 1.5f, -15}, {20, 3, 0.5f});
    for (const Enemy& e : {walker, walled}) {
        e.brain->huntPlayer = true;
        e.brain->turnSpeed = 180;
        e.brain->moveSpeed = 2.5f;
        e.brain->attackRange = 12;
    }
    Frames(1);
    Frames(30);  // half a second: a quarter turn
    // 31 frames turn it 93 degrees, so it looks along the x axis. Which way round it turns is left
    // open, hence the absolute value.
    EXPECT_NEAR(std::fabs(walker.object->transform().forward().x), 1, 0.05);
    Frames(30);
    EXPECT_NEAR(walker.object->transform().forward().z, -1, 1e-3);
    // It walks while it turns: 61 frames at 2.5 m/s are 2.54 m, and it would fall short if it
    // waited for the turn to end.
    EXPECT_NEAR(walker.object->transform().position().z, 20 - 2.5f * 61 / 60, 0.05);
    Frames(240);
    // The 8 m to its range of 12 take 3.2 s; after 301 frames, about 5 s, it has arrived and
    // fired.
    EXPECT_LT(walker.object->transform().position().z, 12 + 1e-3);
    EXPECT_GT(walker.brain->attacksMade(), 0);
    float stopped = walled.object->transform().position().z;
    EXPECT_GT(stopped, -16);      // walked up to the wall's face at -15.25...
    EXPECT_LT(stopped, -15.25f);  // ...and no further
    EXPECT_EQ(walled.brain->attacksMade(), 0);
}

// ---------------------------------------------------------------- fighting

// Three hunters on a floor round the player; the mesh is built from the boxes of each test.
class FightTest : public EnemyTest {
protected:
    FightTest() { Box("Floor", {0, -0.5f, 0}, {50, 1, 50}); }

    Enemy Hunter(const std::string& name, engine::Vec3 at) {
        Enemy e = Spawn(name, at);
        e.brain->huntPlayer = true;
        e.brain->attackRange = 8;
        e.brain->moveSpeed = 3;
        return e;
    }
    bool InsideABox(engine::Vec3 feet) const {
        for (const kit::PhysicsWorld::Solid& s : physics.Solids()) {
            // Tested at knee height: at the feet, y = 0, the floor's own box could count as a hit.
            const engine::Vec3 knee = feet + engine::Vec3{0, 0.4f, 0};
            if (s.bounds.Contains(knee)) return true;
        }
        return false;
    }
};

// The player behind an L of high walls, north and east of him; the enemy comes from the north.
// Straight at him it would stand against the wall's far side for ever.
TEST_F(FightTest, AHunterWalksRoundAnLOfCoverToReachThePlayer) {
    // This wall spans x from -3 to 5, and the next runs south from it at x 4.5 to 5, so the short
    // way round is the west end at x = -3.
    Box("North", {1, 1.5f, 2.5f}, {8, 3, 0.5f});
    Box("East", {4.75f, 1.5f, -1}, {0.5f, 3, 7});
    Enemy e = Hunter("Hunter", {1, 0, 12});
    bool walkedIntoABox = false;
    int frames = 0;
    for (; frames < 20 * 60 && e.brain->attacksMade() == 0; ++frames) {
        Frames(1);
        walkedIntoABox = walkedIntoABox || InsideABox(e.object->transform().position());
    }
    EXPECT_GT(e.brain->attacksMade(), 0)
        << "still at " << e.object->transform().position().x << ", " << e.object->transform().position().z;
    EXPECT_FALSE(walkedIntoABox);
    EXPECT_LT(frames, 10 * 60);                         // about 14 m round the wall's open end at 3 m/s
    EXPECT_LT(e.object->transform().position().x, -3);  // past the open end, not through the east arm
}

// Between bursts a hunter ducks behind the nearest box that hides its body from the player, waits
// there unseen and without firing, and comes out to fire again.
TEST_F(FightTest, BetweenBurstsAHunterTakesCoverAndComesOutAgain) {
    // At 1.4 m high, the crate hides a chest at 1.1 m from an eye at 1.6 m when the hunter is
    // close behind it.
    Box("Crate", {3, 0.7f, 8}, {1.5f, 1.4f, 1.5f});
    Enemy e = Hunter("Hunter", {0, 0, 8});
    e.brain->attackRange = 10;
    e.brain->burstLength = 2;
    e.brain->attackInterval = 0.5f;
    e.brain->coverTime = 2;
    e.object->transform().SetEulerAngles({0, 180, 0});
    const engine::Vec3 eye{0, 1.6f, 0};
    int hiddenFrames = 0, attacksInCover = 0, attacksBefore = 0;
    using Mode = kit::EnemyBrain::Mode;
    for (int frame = 0; frame < 10 * 60; ++frame) {
        const int before = e.brain->attacksMade();
        const Mode was = e.brain->mode();
        Frames(1);
        if (e.brain->mode() != Mode::Covering) continue;
        // Recorded on the first frame in cover, when one burst of two attacks has been made.
        if (attacksBefore == 0) attacksBefore = e.brain->attacksMade();
        // The frame that enters cover is left out, since its attack may have come before the
        // change of mode.
        if (was == Mode::Covering) attacksInCover += e.brain->attacksMade() - before;
        const engine::Vec3 chest = e.object->transform().position() + engine::Vec3{0, 1.1f, 0};
        if (physics.Blocked(chest, eye)) ++hiddenFrames;
    }
    EXPECT_EQ(attacksBefore, 2);
    EXPECT_EQ(attacksInCover, 0);
    EXPECT_GT(hiddenFrames, 60);           // at least the second it waits there
    EXPECT_GE(e.brain->attacksMade(), 4);  // out again for another burst
}

// Hunters that come from one place fan out round the player instead of standing in a row.
TEST_F(FightTest, HuntersFromOnePlaceSpreadRoundThePlayer) {
    std::vector<Enemy> hunters;
    // Spaced 1 m apart at 20 m, neighbours start only about 3 degrees apart as seen by the player.
    for (int i = 0; i < 3; ++i)
        hunters.push_back(Hunter("Hunter" + std::to_string(i), {i - 1.0f, 0, 20}));
    // With no end to the burst they do not break off for cover, so at the end they are measured at
    // their firing positions.
    for (const Enemy& e : hunters)
        e.brain->burstLength = 0;
    Frames(12 * 60);
    std::vector<float> bearings;
    for (const Enemy& e : hunters) {
        const engine::Vec3 at = e.object->transform().position();
        EXPECT_GT(e.brain->attacksMade(), 0);
        EXPECT_LE(std::hypot(at.x, at.z), 8.01f);
        bearings.push_back(std::atan2(at.x, at.z) * engine::kRad2Deg);
    }
    for (size_t i = 0; i < bearings.size(); ++i) {
        for (size_t j = i + 1; j < bearings.size(); ++j)
            EXPECT_GT(std::fabs(bearings[i] - bearings[j]), 25);
    }
}

// A hard blow holds a hunter where it stands, neither walking nor firing, for its stagger time; a
// light one does not. Either wakes an enemy that had not seen the player.
TEST_F(FightTest, AHardHitStaggersAHunterAndAnyHitWakesOne) {
    Enemy e = Spawn("Hunter", {0, 0, 20});
    e.damage->hitPoints = 100;
    e.brain->attackRange = 8;
    e.brain->staggerTime = 0.6f;
    Frames(1);
    ASSERT_FALSE(e.brain->huntPlayer);
    e.chest->ApplyDamage(10, true);
    EXPECT_TRUE(e.brain->huntPlayer);
    EXPECT_FALSE(e.brain->staggered());
    Frames(30);
    const float walked = e.object->transform().position().z;
    EXPECT_LT(walked, 20);
    e.chest->ApplyDamage(30, true);
    EXPECT_TRUE(e.brain->staggered());
    Frames(33);  // 0.55 s
    EXPECT_FLOAT_EQ(e.object->transform().position().z, walked);
    Frames(12);
    EXPECT_FALSE(e.brain->staggered());
    EXPECT_LT(e.object->transform().position().z, walked);
}

// A minute of one hunter's fire at a player who stands still, in the open or right behind a wall
// as high as his chest, over the same seeds: cover takes most of the damage away.
TEST_F(FightTest, APlayerBehindCoverTakesLessThanHalfTheDamageOfOneInTheOpen) {
    kit::BoxCollider& wall = Box("Wall", {0, 0.6f, 0.8f}, {12, 1.2f, 0.4f});
    auto minute = [&](bool covered, std::uint32_t seed) {
        // The same box is switched on or off, so the scene of the two runs differs in nothing
        // else.
        wall.SetEnabled(covered);
        // The open and the covered run of a seed start from the same random sequence.
        world.random().Seed(seed);
        // Far more than a minute can take away, so the player survives; whole numbers of this size
        // are exact in a float, so the subtraction below loses nothing.
        player->maximumHitPoints = player->hitPoints = 1e6f;
        Enemy e = Hunter("Hunter" + std::to_string(seed) + (covered ? "c" : "o"), {0, 0, 10});
        e.brain->attackDamage = 1;
        e.brain->attackInterval = 1;
        Frames(60 * 60);
        // Removed, with a frame for it to take effect, before the next run brings its own hunter;
        // two at once would add up their damage.
        world.Destroy(*e.object);
        Frames(1);
        return 1e6f - player->hitPoints;
    };
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        const float open = minute(false, seed), behind = minute(true, seed);
        EXPECT_GT(open, 10) << "seed " << seed;
        EXPECT_LT(behind, open / 2) << "seed " << seed;
    }
}

// Each row is worse for the shooter than the one before it; none is certain or hopeless.
TEST(HitChanceTest, TheChanceFallsWithDistanceCoverCrouchingAndMoving) {
    struct Row {
        const char* what;
        kit::ShotAtPlayer at;
    };
    // The fields are distance, cover, crouched and moving, as the row names show. The order
    // matters, since each row is compared with the one above: cover alone is worse for the shooter
    // than a player who crouches and moves.
    const Row rows[] = {
        {"close, still, in the open", {2, false, false, false}},
        {"half the range", {6, false, false, false}},
        {"at the range", {12, false, false, false}},
        {"at the range, moving", {12, false, false, true}},
        {"at the range, crouched and moving", {12, false, true, true}},
        {"at the range, behind cover", {12, true, false, false}},
        {"at the range, behind cover, crouched", {12, true, true, false}},
        {"at the range, behind cover, crouched and moving", {12, true, true, true}},
        {"twice the range, behind cover, crouched and moving", {24, true, true, true}},
    };
    float previous = 1;
    for (const Row& row : rows) {
        const float chance = kit::HitChance(0.8f, 12, row.at);
        EXPECT_LT(chance, previous) << row.what;
        EXPECT_GT(chance, 0.02f) << row.what;
        previous = chance;
    }
    EXPECT_FLOAT_EQ(kit::HitChance(0.8f, 12, rows[0].at), 0.8f);  // close by it is as good as its aim
    // An aim above 1 is capped, so the result stays a probability.
    EXPECT_FLOAT_EQ(kit::HitChance(3, 12, rows[0].at), 1);
}

}  // namespace
}  // namespace kittest
