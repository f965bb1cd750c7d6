/*
 * Builds a small world for each test and checks the kit's physics against distances and speeds
 * worked out by hand. The tests place boxes, zones, bodies and capsules, then either question
 * `physics` directly with rays and overlaps, or step the world and read what moved. Rays and
 * capsule moves show their result at once, while rigid bodies and trigger contacts only advance
 * when the world steps. Contacts are observed through a logging component on the trigger volume,
 * set up by a second fixture that builds on the first.
 */
#include <gmock/gmock.h>

#include "KitFixture.h"

namespace kittest {
namespace {

using engine::Vec3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PhysicsTest : public KitTest {};

// A zone the tests can aim at; it keeps what reached it.
class Target : public kit::HitZone {
public:
    float damageTaken = 0;
    void ApplyDamage(float damage, bool) override { damageTaken += damage; }
};

// The near wall is 1 thick and centred at z = 5, so its face is at 4.5. The trigger at z = 2 lies
// on the same line and must neither be reported nor shorten the ray.
TEST_F(PhysicsTest, RayHitsTheNearestSolidThingAndPassesThroughTriggers) {
    Box("Trigger", {0, 0, 2}, {4, 4, 0.5f}, true);
    kit::BoxCollider& nearWall = Box("NearWall", {0, 0, 5}, {4, 4, 1});
    Box("FarWall", {0, 0, 10}, {4, 4, 1});

    kit::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.box, &nearWall);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_EQ(hit.normal, (Vec3{0, 0, -1}));
    EXPECT_EQ(hit.zone, nullptr);

    // 4.4 ends just short of the face at 4.5, so the maximum distance is a real limit on the ray.
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 4.4f, hit));
    EXPECT_TRUE(physics.Blocked({0, 0, 0}, {0, 0, 6}));
    // This segment crosses the trigger but ends before the wall, so triggers do not block either.
    EXPECT_FALSE(physics.Blocked({0, 0, 0}, {0, 0, 4}));
}

// A box keeps its bounds between rays; moving it, its parent, or changing its size must still show.
TEST_F(PhysicsTest, RaysSeeABoxWhereverItWentSinceTheLastRay) {
    engine::GameObject& base = world.CreateObject("Base");
    kit::BoxCollider& wall = Box("Wall", {0, 0, 5}, {4, 4, 1});
    // Base still stands at the origin here, so taking it as parent leaves the wall where it was.
    wall.gameObject().SetParent(&base);
    // The distance to the wall along +z from the origin, cast again after each change.
    auto expectWallAt = [&](const char* after, float distance) {
        SCOPED_TRACE(after);
        kit::RaycastHit hit;
        ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
        EXPECT_NEAR(hit.distance, distance, 1e-4f);
    };
    expectWallAt("nothing", 4.5f);
    // No world step runs between a change and the next ray, so the query itself has to notice
    // stale bounds. The wall's centre goes to 2 + 5 = 7 and its face to 6.5.
    base.transform().SetLocalPosition({0, 0, 2});
    expectWallAt("the parent moved", 6.5f);
    wall.transform().SetLocalPosition({0, 0, 1});
    expectWallAt("the wall moved", 2.5f);
    // The centre stays at 2 + 1 = 3 while the half thickness grows from 0.5 to 1.5, which puts the
    // face at 1.5.
    wall.SetSize({4, 4, 3});
    expectWallAt("the wall thickened", 1.5f);
    // Scale acts on both the wall's offset and its thickness: the centre is 2 + 1 * 2 = 4, the
    // half thickness 3, and the face is at 1.
    base.transform().SetLocalScale({1, 1, 2});
    expectWallAt("the parent grew", 1);
    engine::GameObject& elsewhere = world.CreateObject("Elsewhere");
    elsewhere.transform().SetLocalPosition({0, 0, 10});
    // With false the wall keeps its local position instead of its world one: the centre becomes 10
    // + 1 = 11. It also leaves the old parent's scale behind, so the half thickness is 1.5 again
    // and the face is at 9.5.
    wall.gameObject().SetParent(&elsewhere, false);
    expectWallAt("the wall went under another parent", 9.5f);
    // An inactive object must drop out of both queries and return with its bounds intact.
    wall.gameObject().SetActive(false);
    kit::RaycastHit hit;
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_FALSE(physics.Blocked({0, 0, 0}, {0, 0, 20}));
    wall.gameObject().SetActive(true);
    EXPECT_TRUE(physics.Blocked({0, 0, 0}, {0, 0, 20}));
    expectWallAt("the wall came back", 9.5f);
}

TEST_F(PhysicsTest, RayHitsAZoneInFrontOfAWallUnlessItsObjectIsIgnored) {
    Box("Wall", {0, 0, 5}, {4, 4, 1});
    engine::GameObject& enemy = world.CreateObject("Enemy");
    enemy.transform().SetLocalPosition({0, 0, 3});
    engine::GameObject& head = world.CreateObject("Head", &enemy);
    Target& zone = head.AddComponent<Target>();
    zone.radius = 0.5f;

    kit::RaycastHit hit;
    // The direction has length 2 on purpose: the distance must still come out in world units, 3 -
    // 0.5 = 2.5, not in multiples of the direction.
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 2}, 100, hit));
    EXPECT_EQ(hit.zone, &zone);
    EXPECT_EQ(hit.object, &head);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);

    // Ignoring the enemy also covers the head, which is its child, so the ray goes on to the wall.
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, &enemy));
    EXPECT_EQ(hit.object->name, "Wall");
    // The two radii add up to 1.5. From z = 1.6 the zone's centre is 1.4 away and overlaps; from z
    // = 1.4 it is 1.6 away and does not.
    EXPECT_THAT(physics.OverlapZones({0, 0, 1.6f}, 1), ElementsAre(&zone));
    EXPECT_THAT(physics.OverlapZones({0, 0, 1.4f}, 1), IsEmpty());
}

TEST_F(PhysicsTest, DroppedBodyBouncesLowerEachTimeThenSleepsOnTheFloor) {
    Floor();
    engine::GameObject& grenade = world.CreateObject("Grenade");
    grenade.transform().SetLocalPosition({0, 2, 0});
    kit::RigidBody& body = grenade.AddComponent<kit::RigidBody>();
    body.bounciness = 0.5f;
    body.drag = 0;

    std::vector<float> peaks;
    float previousSpeed = 0;
    for (int i = 0; i < 600 && !body.sleeping(); ++i) {
        world.Step(kFrame);
        // A peak is the step where the speed turns from rising to falling. Because `previousSpeed`
        // starts at 0, the initial drop from 2 m is not counted as one.
        if (previousSpeed > 0 && body.velocity.y <= 0) peaks.push_back(grenade.transform().position().y);
        previousSpeed = body.velocity.y;
    }
    ASSERT_GE(peaks.size(), 2u);
    EXPECT_LT(peaks[0], 2.0f);
    for (size_t i = 1; i < peaks.size(); ++i)
        EXPECT_LT(peaks[i], peaks[i - 1]);
    // The loop also ends after 600 frames, so this tells a body that came to rest from one that
    // ran out of time.
    ASSERT_TRUE(body.sleeping());
    EXPECT_NEAR(grenade.transform().position().y, body.radius, 0.01f);
    EXPECT_EQ(body.velocity, Vec3{});
}

TEST_F(PhysicsTest, ForceModesChangeTheVelocityByTheirRule) {
    struct Case {
        kit::ForceMode mode;
        float expectedSpeed;  // after one step of 0.02 s, for 100 N on 2 kg
    };
    // Force is scaled by time and mass, 100 / 2 * 0.02 = 1; Impulse by mass alone, 100 / 2 = 50;
    // VelocityChange by neither, 100.
    for (Case c : {Case{kit::ForceMode::Force, 1}, Case{kit::ForceMode::Impulse, 50},
                   Case{kit::ForceMode::VelocityChange, 100}}) {
        engine::GameObject& o = world.CreateObject("Body");
        kit::RigidBody& body = o.AddComponent<kit::RigidBody>();
        body.mass = 2;
        body.drag = 0;
        body.useGravity = false;
        body.AddForce({100, 0, 0}, c.mode);
        world.Step(world.time().fixedDeltaTime);
        EXPECT_NEAR(body.velocity.x, c.expectedSpeed, 1e-3f) << static_cast<int>(c.mode);
        world.Destroy(o);
    }
}

// Writes each trigger contact of its object as "Enter Player", "Stay Player", ...
class ContactLog : public engine::Component {
public:
    std::vector<std::string> events;
    // Consecutive repeats folded into one.
    std::vector<std::string> Folded() const {
        std::vector<std::string> out;
        for (const std::string& e : events) {
            // Only neighbours are folded, so the order survives: Enter, Stay, Stay, Exit gives
            // three entries, and a second visit later shows up as a new Enter.
            if (out.empty() || out.back() != e) out.push_back(e);
        }
        return out;
    }

protected:
    void OnTriggerEnter(engine::GameObject& other) override { events.push_back("Enter " + other.name); }
    void OnTriggerStay(engine::GameObject& other) override { events.push_back("Stay " + other.name); }
    void OnTriggerExit(engine::GameObject& other) override { events.push_back("Exit " + other.name); }
};

class TriggerTest : public PhysicsTest {
protected:
    // `trigger` is initialised before this body runs, so the log can be attached to its object
    // here.
    TriggerTest() { trigger.gameObject().AddComponent<ContactLog>(); }

    // Starts 2 m south of the volume, which spans z = -1 to 1. The object's name stays "Walker"
    // whatever the tag, and the log prints the name.
    kit::CharacterController& Walker(const char* tag) {
        engine::GameObject& o = world.CreateObject("Walker");
        o.tag = tag;
        o.transform().SetLocalPosition({0, 0, -3});
        return o.AddComponent<kit::CharacterController>();
    }
    // Walks 0.1 m north each frame.
    void Walk(kit::CharacterController& walker, int frames) {
        for (int i = 0; i < frames; ++i) {
            walker.Move({0, 0, 0.1f});
            world.Step(kFrame);
        }
    }
    ContactLog& log() { return *trigger.gameObject().GetComponent<ContactLog>(); }

    kit::BoxCollider& trigger = Box("Volume", {0, 1, 0}, {2, 2, 2}, true);
};

TEST_F(TriggerTest, PlayerWalkingThroughEntersStaysEveryStepAndExitsOnce) {
    kit::CharacterController& walker = Walker("Player");
    walker.gameObject().name = "Player";
    Walk(walker, 80);  // from 3 m south to 5 m north
    EXPECT_THAT(log().Folded(), ElementsAre("Enter Player", "Stay Player", "Exit Player"));
    // Inside for 2.8 m of the walk (box and capsule overlap), at 6 m/s: about 23 steps of 0.02 s.
    auto stays = std::count(log().events.begin(), log().events.end(), "Stay Player");
    // The 2.8 m are the 2 m box plus a capsule radius of 0.4 m at either end. The bounds are loose
    // because frames and fixed steps do not line up.
    EXPECT_GT(stays, 15);
    EXPECT_LT(stays, 30);
}

TEST_F(TriggerTest, UntaggedCharacterIsNotReported) {
    Walk(Walker("Untagged"), 80);
    EXPECT_THAT(log().events, IsEmpty());
}

TEST_F(TriggerTest, DisablingTheTriggerEndsTheContactAndNothingFollows) {
    kit::CharacterController& walker = Walker("Player");
    walker.transform().SetLocalPosition({});
    // Three frames are about 0.05 s, enough for two fixed steps of 0.02 s: one to enter and one to
    // stay.
    Frames(3);
    ASSERT_THAT(log().Folded(), ElementsAre("Enter Walker", "Stay Walker"));

    trigger.SetEnabled(false);
    Frames(3);
    EXPECT_THAT(log().Folded(), ElementsAre("Enter Walker", "Stay Walker", "Exit Walker"));
    log().events.clear();
    // The walker goes from z = 0 to 1, still within the volume's bounds, so silence here comes
    // from the disabled trigger and not from distance.
    Walk(walker, 10);
    EXPECT_THAT(log().events, IsEmpty());
}

TEST_F(TriggerTest, PlayerThatGoesAwayExitsOnceAndIsForgotten) {
    kit::CharacterController& walker = Walker("Player");
    walker.transform().SetLocalPosition({});
    Frames(3);
    walker.gameObject().SetActive(false);
    Frames(3);
    walker.gameObject().SetActive(true);
    Frames(3);
    world.Destroy(walker.gameObject());
    Frames(3);
    // The second Enter shows that deactivating the walker ended the old contact instead of pausing
    // it. Destroying the walker must deliver an Exit as well.
    EXPECT_THAT(log().Folded(), ElementsAre("Enter Walker", "Stay Walker", "Exit Walker", "Enter Walker",
                                            "Stay Walker", "Exit Walker"));
}

TEST_F(TriggerTest, DestroyedTriggerTakesItsContactsWithIt) {
    kit::CharacterController& walker = Walker("Player");
    walker.transform().SetLocalPosition({});
    Frames(3);
    world.Destroy(trigger.gameObject());
    Frames(3);
    EXPECT_TRUE(physics.boxes().empty());
    // The walker leaves after the trigger is gone. Nothing is asserted, since the log went with
    // its object; the frames must simply run without reaching for the old contact.
    walker.gameObject().SetActive(false);
    Frames(3);
}

TEST_F(PhysicsTest, CapsuleStopsAtAWallAndSlidesAlongIt) {
    Box("Wall", {0, 1.5f, 1.5f}, {20, 3, 1});  // south face at z = 1
    engine::GameObject& o = world.CreateObject("Walker");
    kit::CharacterController& capsule = o.AddComponent<kit::CharacterController>();

    capsule.Move({0, 0, 2});
    EXPECT_NEAR(o.transform().position().z, 1 - capsule.radius, 1e-4f);
    // Only the part of the move that points into the wall is lost: x gains its full 1 while z
    // stays put.
    capsule.Move({1, 0, 1});
    EXPECT_NEAR(o.transform().position().x, 1, 1e-4f);
    EXPECT_NEAR(o.transform().position().z, 1 - capsule.radius, 1e-4f);
}

TEST_F(PhysicsTest, CapsuleClimbsALowStepButNotATallOne) {
    struct Case {
        float stepHeight;
        float expectedHeight;  // of the feet after walking onto it
        float expectedZ;
    };
    Floor();
    // Twenty moves of 0.1 m lead to z = 2, on top of the low step. The tall one stops the capsule
    // a radius short of its face, at 1 - 0.4 = 0.6.
    for (Case c : {Case{0.3f, 0.3f, 2.0f}, Case{0.5f, 0.0f, 1 - 0.4f}}) {
        kit::BoxCollider& step = Box("Step", {0, c.stepHeight / 2, 3}, {4, c.stepHeight, 4});  // from z = 1
        engine::GameObject& o = world.CreateObject("Walker");
        kit::CharacterController& capsule = o.AddComponent<kit::CharacterController>();
        // The small downward part presses the capsule onto the floor; the walking moves below
        // carry it too, so that grounding is tested again each time.
        capsule.Move({0, -0.01f, 0});
        ASSERT_TRUE(capsule.isGrounded());
        for (int i = 0; i < 20; ++i)
            capsule.Move({0, -0.01f, 0.1f});
        EXPECT_NEAR(o.transform().position().y, c.expectedHeight, 1e-3f) << c.stepHeight;
        EXPECT_NEAR(o.transform().position().z, c.expectedZ, 1e-3f) << c.stepHeight;
        EXPECT_TRUE(capsule.isGrounded()) << c.stepHeight;
        // Both cases use the same spot, so the old step must be gone before the next walker sets
        // out.
        world.Destroy(step.gameObject());
        world.Destroy(o);
        world.Step(kFrame);
    }
}

TEST_F(PhysicsTest, FallingCapsuleLandsOnTheFloorAndIsGrounded) {
    Floor();
    engine::GameObject& o = world.CreateObject("Walker");
    o.transform().SetLocalPosition({0, 1, 0});
    kit::CharacterController& capsule = o.AddComponent<kit::CharacterController>();

    capsule.Move({0, -0.5f, 0});
    EXPECT_FALSE(capsule.isGrounded());
    // The first move ends in the air at 0.5. This one would reach -1.5 and must be cut off at the
    // floor, where the object's position marks the feet.
    capsule.Move({0, -2, 0});
    EXPECT_TRUE(capsule.isGrounded());
    EXPECT_NEAR(o.transform().position().y, 0, 1e-4f);
}

}  // namespace
}  // namespace kittest
