/*
 * Puts enemies into a small scene and checks how they die, how their on-screen indicators are kept
 * and how they hunt the player. A test spawns enemies, sets the public fields of their components,
 * steps the world with Frames and then reads the outcome from those components, the registry's two
 * lists or the fake mission's call log. The registry's lists run in parallel, so an enemy and its
 * indicator share an index. Each test steps at least one frame before it looks at those lists.
 * Frames are a sixtieth of a second, which is how the frame counts turn into the times being
 * checked.
 */
#include <gmock/gmock.h>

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
    // The template and the canvas reach the code under test only through the mission's fields, so
    // both must be set before a test steps its first frame. The template ends up inactive, which
    // lets a test tell a shown copy from the template itself.
    EnemyTest() {
        body.tag = "Player";
        player = &body.AddComponent<kit::Player>();
        canvas.transform().SetLocalPosition({0, 0, 0});
        indicatorTemplate.transform().SetLocalPosition({300, -200, 0});
        indicatorTemplate.AddComponent<engine::RectTransform>(engine::Vec2{40, 60});
        indicatorTemplate.AddComponent<engine::Image>("arrow").color = {1, 0, 0, 0.5f};
        world.CreateObject("Glow", &indicatorTemplate).AddComponent<engine::Image>("glow");
        indicatorTemplate.SetActive(false);
        mission.enemyIndicator = &indicatorTemplate;
        mission.canvasMain = &canvas;
    }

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
        // A zero radius keeps the enemy from noticing the player. Tests about hunting raise it, or
        // set huntPlayer directly, before their first frame.
        brain.noticeRadius = 0;
        auto& damage = o.AddComponent<kit::EnemyDamage>();
        auto zone = [&](const char* part, float height) -> kit::BodyPart& {
            auto& z = world.CreateObject(part, &o).AddComponent<kit::BodyPart>();
            z.transform().SetLocalPosition({0, height, 0});
            return z;
        };
        kit::BodyPart& head = zone("Head", 1.7f);
        head.headShotSound = std::make_shared<engine::AudioClip>(engine::AudioClip{"headshot.wav", 1});
        // A head hit costs twice its damage: 10 points take 20 from the enemy.
        head.damageMultiplier = 2;
        kit::BodyPart& chest = zone("Chest", 1.2f);
        for (int i = 0; i < limbs; ++i) {
            auto& limb = world.CreateObject("Limb", &o).AddComponent<kit::RigidBody>();
            // Limbs start out kinematic so that a test can see a ragdoll death release them. Their
            // number matters too, since it takes two in ragdollBodies to get that kind of death.
            limb.isKinematic = true;
            damage.ragdollBodies.push_back(&limb);
        }
        return {&o, &brain, &damage, &head, &chest};
    }
    // The indicator's arrow: up on the canvas turned by the indicator's rotation.
    engine::Vec3 Arrow(size_t index) const {
        // Turning the up vector makes the expected values readable as screen directions: a
        // rotation of -90 about z gives (1, 0, 0), an arrow pointing right. The at() call throws
        // if the enemy has no indicator yet.
        return registry.indicators.at(index)->transform().localRotation() * engine::Vec3::Up();
    }

    engine::CapturingSink log;
    // These references are bound in the order they are declared, so canvas has to stay above
    // indicatorTemplate, which is created as its child.
    engine::GameObject& body = world.CreateObject("Player");
    kit::Player* player;
    kit::NpcRegistry& registry = world.CreateObject("Npcs").AddComponent<kit::NpcRegistry>();
    engine::GameObject& canvas = world.CreateObject("CanvasMain");
    engine::GameObject& indicatorTemplate = world.CreateObject("Indicator", &canvas);
};

// ---------------------------------------------------------------- deaths

TEST_F(EnemyTest, TheDeathFollowsTheLimbsTheAnimationAndTheRagdollState) {
    // One row of the table: how the enemy is set up, the death expected, and how often EnemyKilled
    // must reach the mission.
    struct Case {
        int limbs;
        bool animation, ragdollActive;
        Death death;
        int reports;
    };
    // With fewer than two limbs the animation flag alone decides between Animated and Plain, and
    // ragdollActive changes nothing. With two limbs the death is a ragdoll whether or not there is
    // an animation, unless the ragdoll is already active, in which case no death is recorded.
    const Case cases[] = {
        {0, true, false, Death::Animated, 1}, {1, true, true, Death::Animated, 1},
        {0, false, false, Death::Plain, 0},   {1, false, false, Death::Plain, 0},
        {2, true, false, Death::Ragdoll, 1},  {2, false, false, Death::Ragdoll, 1},
        {2, true, true, Death::None, 0},
    };
    int index = 0;
    for (const Case& c : cases) {
        // Enemies of earlier rows can still be in the world, so each row needs its own name for
        // the lookups by name below to find the right one.
        std::string name = "Enemy" + std::to_string(index++);
        SCOPED_TRACE(name);
        Enemy e = Spawn(name, {0, 0, 40}, c.limbs);
        e.damage->hasDeathAnimation = c.animation;
        e.damage->ragdollActive = c.ragdollActive;
        Frames(1);
        ASSERT_THAT(registry.npcs, ::testing::Contains(e.brain));
        // The mission's log is shared by all rows. Clearing it makes the count below cover this
        // row's hit alone.
        mission.calls.clear();

        e.chest->ApplyDamage(150, true);
        EXPECT_EQ(e.damage->death(), c.death);
        EXPECT_EQ(mission.Count("EnemyKilled"), c.reports);
        bool reported = c.reports > 0;
        // A reported death takes the enemy off the registry at once. In the Plain and None rows
        // the brain is still registered straight after the hit.
        EXPECT_EQ(e.brain->registered(), !reported);
        if (c.death == Death::Ragdoll) {
            EXPECT_TRUE(e.damage->ragdollActive);
            for (kit::RigidBody* limb : e.damage->ragdollBodies) {
                EXPECT_FALSE(limb->isKinematic);
                // Being released is not enough: the limbs must also have been given a push.
                EXPECT_GT(limb->velocity.Length(), 0);
            }
        }
        Frames(1);
        // Only a plain death removes the object, and an object named after the enemy with " wreck"
        // added stands in the world instead. This is checked after a frame has passed.
        EXPECT_EQ(world.Find(name) == nullptr, c.death == Death::Plain);
        EXPECT_EQ(world.Find(name + " wreck") != nullptr, c.death == Death::Plain);
        if (c.death == Death::Plain) {
            // The enemy's object is gone by now, so e.brain serves only as a pointer value to
            // search for and must not be dereferenced.
            EXPECT_THAT(registry.npcs, ::testing::Not(::testing::Contains(e.brain)));
        }
    }
}

TEST_F(EnemyTest, ADeathIsReportedOnceWhateverHitsFollow) {
    Enemy e = Spawn("Enemy", {0, 0, 40});
    Frames(1);
    e.chest->ApplyDamage(120, true);
    EXPECT_EQ(e.damage->death(), Death::Animated);
    // What is left after the killing blow is the baseline: the three later hits must not lower it,
    // nor report the death again.
    float left = e.damage->hitPoints;
    for (int i = 0; i < 3; ++i) {
        e.chest->ApplyDamage(50, true);
        // The pauses add up to 30 frames, half a second, so the hits arrive while the dead enemy
        // is still shown.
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
    // Two hits of 10 at the head's factor of 2 take 40 and leave 60, so both count as head shots
    // without a death.
    EXPECT_FLOAT_EQ(e.damage->hitPoints, 100 - 2 * 2 * 10);
    EXPECT_EQ(e.damage->death(), Death::None);
    EXPECT_TRUE(log.Contains("only headshot detected"));

    e.chest->ApplyDamage(10, true);
    // The second argument says whether the player dealt the hit. Neither a chest hit by the player
    // nor a head hit by someone else may raise the count.
    e.head->ApplyDamage(10, false);
    EXPECT_EQ(mission.Count("HeadShot"), 2);
    // At most 60 points were left before the two previous hits, and this one takes 80, so it
    // kills. It has to show up both as a head shot and as a kill.
    e.head->ApplyDamage(40, true);
    EXPECT_EQ(mission.Count("HeadShot"), 3);
    EXPECT_EQ(mission.Count("EnemyKilled"), 1);
}

TEST_F(EnemyTest, AReportedDeathStopsTheEnemyTopplesItAndHidesItFiveSecondsLater) {
    Enemy e = Spawn("Enemy", {0, 0, 3});
    e.brain->noticeRadius = 18;
    // Turned south, the enemy faces the player three units away and attacks in the very first
    // frame. That proves it was able to attack, so the unchanged count at the end shows that death
    // stopped it.
    e.object->transform().SetEulerAngles({0, 180, 0});
    Frames(1);
    ASSERT_EQ(e.brain->attacksMade(), 1);
    e.chest->ApplyDamage(500, true);
    EXPECT_FALSE(e.brain->isActiveAndEnabled());
    Frames(120);                                              // past the dying animation's 1.5 s
    EXPECT_NEAR(e.object->transform().forward().y, 1, 1e-3);  // on its back
    Frames(170);                                              // 4.83 s
    // 120 + 170 frames are 4.83 s and the 20 after that make 5.17 s, so the two checks bracket the
    // five seconds.
    EXPECT_TRUE(e.object->activeSelf());
    Frames(20);
    EXPECT_FALSE(e.object->activeSelf());
    EXPECT_EQ(e.brain->attacksMade(), 1);  // in reach and facing the player all along
}

// ---------------------------------------------------------------- indicators

TEST_F(EnemyTest, EachEnemyGetsACopyOfTheIndicatorAtTheCanvasCentre) {
    Spawn("Enemy", {0, 0, 10});
    Frames(1);
    ASSERT_EQ(registry.npcs.size(), 1u);
    ASSERT_EQ(registry.indicators.size(), 1u);
    engine::GameObject* copy = registry.indicators[0];
    ASSERT_NE(copy, nullptr);
    // The indicator must be a separate object that carries over the template's name, parent, size,
    // image and child.
    EXPECT_NE(copy, &indicatorTemplate);
    EXPECT_EQ(copy->name, "Indicator");
    EXPECT_EQ(copy->parent(), &canvas);
    // The template sits at (300, -200), so a zero position shows that the copy was moved to the
    // centre and did not keep the template's place.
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
    // The limit itself counts as too far: 24.9 units shows the arrow, exactly 25 does not. The
    // indices below follow the order of spawning.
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
    // The square root of one half, for directions at 45 degrees. An enemy at (10, 0, -10) lies 135
    // degrees clockwise from north, so its arrow is (sin 135, cos 135) = (d, -d).
    const float d = 0.70710678f;
    const Case cases[] = {
        {"ahead", {0, 0, 10}, 0, {0, 1, 0}},
        {"right", {10, 0, 0}, 0, {1, 0, 0}},
        {"left", {-10, 0, 0}, 0, {-1, 0, 0}},
        {"behind on the right", {10, 0, -10}, 0, {d, -d, 0}},
        {"ahead of a player facing east", {10, 5, 0}, 90, {0, 1, 0}},
    };
    // One enemy is moved from row to row, so its indicator stays at index 0 throughout. The last
    // row also raises it by 5 units, which must not tilt the arrow.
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
    // Clockwise on the canvas is a negative turn about z, and the angle is read back within 0 to
    // 360, hence 270.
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
    // The weak pointer lets the test see the indicator's end without touching an object that may
    // already be destroyed.
    std::weak_ptr<void> middle = registry.indicators[1]->Lifetime();

    b.brain->Unregister();
    // Both lists must lose the same index and keep the order of the rest, or the remaining enemies
    // would be paired with the wrong indicators.
    EXPECT_THAT(registry.npcs, ::testing::ElementsAre(a.brain, c.brain));
    EXPECT_THAT(registry.indicators, ::testing::ElementsAre(first, last));
    Frames(1);
    EXPECT_TRUE(middle.expired());
}

TEST_F(EnemyTest, WithoutAMissionEnemiesStillRegisterWithAnEmptyIndicator) {
    // This has to happen before the first frame. The fake mission's destructor clears the pointer
    // only if it still points to itself, so leaving it null here does no harm.
    kit::MissionHooks::current = nullptr;
    Enemy e = Spawn("Enemy", {0, 0, 5});
    Frames(2);
    EXPECT_THAT(registry.npcs, ::testing::ElementsAre(e.brain));
    // A null entry holds the enemy's place, which keeps the two lists the same length. Code that
    // walks the indicators therefore has to expect nulls.
    EXPECT_THAT(registry.indicators, ::testing::ElementsAre(nullptr));
    // A deadly head hit would normally make two reports. With nobody to receive them the death
    // must still complete and clear both lists.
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
    // The list holds copies of the structs, but their pointers lead to the same components, so the
    // settings reach the spawned enemies.
    for (const Enemy& e : {near, hidden, far}) {
        e.brain->noticeRadius = 18;
        e.brain->attackInterval = 1.5f;
        e.brain->attackDamage = 4;
        e.object->transform().SetEulerAngles({0, 180, 0});  // facing south
    }
    near.brain->attackRange = 12;
    Enemy turning = Spawn("Turning", {5, 0, 0});  // in range, but facing away and slow to turn
    turning.brain->noticeRadius = 18;
    // A half turn at 30 degrees per second takes six seconds. After the 3.18 s of this test it has
    // turned about 95 degrees, so it hunts but has not yet faced the player.
    turning.brain->turnSpeed = 30;
    turning.object->transform().SetEulerAngles({0, 90, 0});
    Box("Wall", {0, 1.5f, -2.5f}, {20, 3, 0.5f});

    Frames(1);
    EXPECT_TRUE(near.brain->huntPlayer);
    // The wall is what hides this one: it is as near as the first enemy, and the turning enemy
    // shows that facing away does not prevent noticing.
    EXPECT_FALSE(hidden.brain->huntPlayer);
    EXPECT_FALSE(far.brain->huntPlayer);
    EXPECT_EQ(near.brain->attacksMade(), 1);

    std::vector<int> attacks;
    for (int frames : {80, 20, 70, 20}) {  // to 1.35, 1.68, 2.85 and 3.18 s
        Frames(frames);
        attacks.push_back(near.brain->attacksMade());
    }
    EXPECT_THAT(attacks, ::testing::ElementsAre(1, 2, 2, 3));  // at 0, 1.5 and 3 s
    // Three attacks of 4 leave 88, which also shows that no other enemy did damage.
    EXPECT_FLOAT_EQ(player->hitPoints, 100 - 3 * 4);
    EXPECT_EQ(hidden.brain->attacksMade() + far.brain->attacksMade(), 0);
    EXPECT_TRUE(turning.brain->huntPlayer);
    EXPECT_EQ(turning.brain->attacksMade(), 0);
}

TEST_F(EnemyTest, TheAlarmSendsAnEnemyHuntingAPlayerItCannotSee) {
    // At 30 units, with a radius of 10, neither enemy can notice the player. Only the alarm delay
    // sets them apart, and the deaf one keeps its default.
    Enemy guard = Spawn("Guard", {30, 0, 0});
    guard.brain->noticeRadius = 10;
    guard.brain->alarmDelay = 2;
    Enemy deaf = Spawn("Deaf", {-30, 0, 0});
    deaf.brain->noticeRadius = 10;
    Frames(110);  // 1.83 s
    EXPECT_FALSE(guard.brain->huntPlayer);
    // 122 frames are 2.03 s, just past the delay of 2 s.
    Frames(12);
    EXPECT_TRUE(guard.brain->huntPlayer);
    EXPECT_LT(guard.object->transform().position().x, 30);
    EXPECT_FALSE(deaf.brain->huntPlayer);
}

TEST_F(EnemyTest, NoAttackWhileTheGameIsPaused) {
    Enemy e = Spawn("Enemy", {0, 0, 5});
    e.brain->noticeRadius = 18;
    e.object->transform().SetEulerAngles({0, 180, 0});
    Frames(1);
    ASSERT_EQ(e.brain->attacksMade(), 1);
    // With game time stopped, 300 frames bring the next attack no closer. Once time runs again
    // exactly one attack follows within 100 frames, so none were saved up during the pause.
    world.time().timeScale = 0;
    Frames(300);
    EXPECT_EQ(e.brain->attacksMade(), 1);
    world.time().timeScale = 1;
    Frames(100);
    EXPECT_EQ(e.brain->attacksMade(), 2);
}

TEST_F(EnemyTest, AWokenEnemyTurnsClosesInToItsRangeAndIsStoppedByWalls) {
    Enemy walker = Spawn("Walker", {0, 0, 20});  // facing north, away from the player
    Enemy walled = Spawn("Walled", {0, 0, -20});
    Box("Wall", {0, 1.5f, -15}, {20, 3, 0.5f});
    for (const Enemy& e : {walker, walled}) {
        // Set by hand because the notice radius is zero here, which skips the noticing step.
        e.brain->huntPlayer = true;
        e.brain->turnSpeed = 180;
        e.brain->moveSpeed = 2.5f;
        e.brain->attackRange = 12;
    }
    Frames(1);
    Frames(30);  // half a second: a quarter turn
    // The target lies exactly behind, so the turn may go either way and only the size of the
    // sideways part is checked.
    EXPECT_NEAR(std::fabs(walker.object->transform().forward().x), 1, 0.05);
    Frames(30);
    EXPECT_NEAR(walker.object->transform().forward().z, -1, 1e-3);
    // The walker closes in from the first frame, even while still turning: 61 frames at 2.5 units
    // per second cover about 2.54.
    EXPECT_NEAR(walker.object->transform().position().z, 20 - 2.5f * 61 / 60, 0.05);
    Frames(240);
    // Eight units take 3.2 s and about five have passed, so it has arrived and holds at its attack
    // range of 12.
    EXPECT_NEAR(walker.object->transform().position().z, 12, 1e-3);
    EXPECT_GT(walker.brain->attacksMade(), 0);
    float stopped = walled.object->transform().position().z;
    EXPECT_GT(stopped, -16);      // walked up to the wall's face at -15.25...
    EXPECT_LT(stopped, -15.25f);  // ...and no further
    // Held up more than 15 units away, it never gets within its range of 12.
    EXPECT_EQ(walled.brain->attacksMade(), 0);
}

}  // namespace
}  // namespace kittest
