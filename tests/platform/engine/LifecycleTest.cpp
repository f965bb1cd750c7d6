/*
 * Checks when the world calls a component's hooks and in what order. Recorder components write
 * each hook they receive into a shared journal; a test builds a small scene, usually clears the
 * journal of what the setup wrote, runs frames and compares the rest. Awake and the enabling hooks
 * run at once inside the call that causes them, Start and the frame hooks run within a frame, and
 * destruction is carried out at the frame's end.
 */
#include <gmock/gmock.h>

#include "WorldFixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LifecycleTest : public WorldTest {};

TEST_F(LifecycleTest, CreatingAnActiveObjectAwakesAndEnablesAtOnceAndStartsNextFrame) {
    engine::GameObject& o = world.CreateObject("A");
    o.AddComponent<Recorder>(journal, "a");
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable"));
    journal.clear();
    // One fixed step as long as the frame, so that FixedUpdate appears exactly once.
    world.time().fixedDeltaTime = kFrame;
    Frames(1);
    EXPECT_THAT(journal,
                ElementsAre("a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnPostRender"));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenFirstActivated) {
    engine::GameObject& parent = world.CreateObject("Parent");
    engine::GameObject& child = world.CreateObject("Child", &parent);
    // Must come before the component is added, or the component would awake at once. The child's
    // own switch stays on; it is inactive only through its parent.
    parent.SetActive(false);
    child.AddComponent<Recorder>(journal, "c");
    Frames(2);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_FALSE(child.activeInHierarchy());

    parent.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("c.Awake", "c.OnEnable"));
}

TEST_F(LifecycleTest, DeactivatingAndReactivatingRunsDisableAndEnableOnly) {
    engine::GameObject& o = world.CreateObject("A");
    o.AddComponent<Recorder>(journal, "a");
    Frames(1);
    journal.clear();
    o.SetActive(false);
    Frames(1);
    o.SetActive(true);
    // Neither Awake nor Start comes again: Awake belongs to the first activation only.
    EXPECT_THAT(journal, ElementsAre("a.OnDisable", "a.OnEnable"));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesChildren) {
    engine::GameObject& parent = world.CreateObject("Parent");
    parent.AddComponent<Recorder>(journal, "p");
    engine::GameObject& child = world.CreateObject("Child", &parent);
    child.AddComponent<Recorder>(journal, "c");
    Frames(1);
    journal.clear();

    world.Destroy(parent);
    EXPECT_THAT(journal, IsEmpty());
    // The mark reaches the children at once, though their hooks wait for the end of the frame.
    EXPECT_TRUE(child.IsDestroyed());
    // Taken before the frame, because the reference to the child is not usable after it.
    std::weak_ptr<void> childAlive = child.Lifetime();
    Frames(1);
    // All are disabled before the first is destroyed, parents ahead of children. No Update is
    // listed, so a marked object takes no part in its last frame.
    EXPECT_THAT(journal, ElementsAre("p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"));
    EXPECT_TRUE(childAlive.expired());
    EXPECT_EQ(world.Find("Parent"), nullptr);
}

TEST_F(LifecycleTest, ObjectDestroyedFromAnOnDestroyGetsItsHooksAndLeavesItsParent) {
    struct Linked : engine::Component {
        engine::GameObject* other = nullptr;
        // Runs while the world is already carrying out destructions, so the list of what is to go
        // grows while it is being worked through.
        void OnDestroy() override { world().Destroy(*other); }
    };
    engine::GameObject& keeper = world.CreateObject("Keeper");
    engine::GameObject& marker = world.CreateObject("Marker", &keeper);
    marker.AddComponent<Recorder>(journal, "marker");
    world.CreateObject("Owner").AddComponent<Linked>().other = &marker;
    Frames(1);
    journal.clear();

    world.Destroy(*world.Find("Owner"));
    Frames(1);
    ASSERT_GE(journal.size(), 2u);
    // Only the end is compared, since the marker was still alive during the frame and recorded its
    // ordinary hooks first.
    EXPECT_THAT(std::vector(journal.end() - 2, journal.end()),
                ElementsAre("marker.OnDisable", "marker.OnDestroy"));
    EXPECT_THAT(keeper.children(), IsEmpty());
}

TEST_F(LifecycleTest, NeverAwokenComponentGetsNoDestroy) {
    engine::GameObject& o = world.CreateObject("A");
    // Switched off before the component is added, so Awake never runs and there is nothing for
    // OnDisable or OnDestroy to undo.
    o.SetActive(false);
    o.AddComponent<Recorder>(journal, "a");
    world.Destroy(o);
    Frames(1);
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(LifecycleTest, BuildHoldsAwakeUntilEveryObjectExists) {
    struct Peer : engine::Component {
        std::string* seen = nullptr;
        // Writes through a pointer that is set only after AddComponent returns. That works because
        // Build holds Awake back until the whole function has run; outside it, Awake would run
        // inside AddComponent and find the pointer null.
        void Awake() override { *seen = world().Find("Later") ? "found" : "missing"; }
    };
    std::string seen;
    world.Build([&] {
        world.CreateObject("First").AddComponent<Peer>().seen = &seen;
        world.CreateObject("Later");
    });
    EXPECT_EQ(seen, "found");
}

// The world calls each hook only on what overrides it, in the order of a walk of every
// object: the surviving set first, then the scene, objects in creation order, an object's
// components in the order they were added.
TEST_F(LifecycleTest, EachFrameHookRunsInCreationOrderWithTheSurvivingSetFirst) {
    // Overrides nothing itself, so its hooks are found only if those inherited from Recorder count
    // as well.
    class Inherits : public Recorder {
    public:
        using Recorder::Recorder;
    };
    struct LateOnly : engine::Component {
        std::vector<std::string>* journal = nullptr;
        void LateUpdate() override { journal->push_back("late.LateUpdate"); }
    };
    engine::GameObject& first = world.CreateObject("First");
    first.AddComponent<Recorder>(journal, "a");
    engine::GameObject& second = world.CreateObject("Second");
    second.AddComponent<Inherits>(journal, "b");
    world.CreateObject("Third").AddComponent<LateOnly>().journal = &journal;
    // Added last, but to the first object, so it runs right after "a" and ahead of the later
    // objects' components.
    first.AddComponent<Recorder>(journal, "c");
    world.DontDestroyOnLoad(second);
    world.time().fixedDeltaTime = 0;  // no fixed step in these frames
    // Gets the Start calls out of the way, so the compared frame holds nothing but the repeating
    // hooks.
    Frames(2);
    journal.clear();
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("b.Update", "a.Update", "c.Update", "b.LateUpdate", "a.LateUpdate",
                                     "c.LateUpdate", "late.LateUpdate", "b.OnPostRender", "a.OnPostRender",
                                     "c.OnPostRender"));
}

TEST_F(LifecycleTest, AnObjectSwitchedOffDuringAPassMissesTheRestOfIt) {
    struct Switcher : engine::Component {
        engine::GameObject* target = nullptr;
        void Update() override { target->SetActive(!target->activeSelf()); }
    };
    // Created before the target, so its Update comes first in each pass and decides whether the
    // target still gets its own.
    engine::GameObject& switcher = world.CreateObject("Switcher");
    engine::GameObject& target = world.CreateObject("Target");
    target.AddComponent<Recorder>(journal, "t");
    switcher.AddComponent<Switcher>().target = &target;
    world.time().fixedDeltaTime = 0;
    Frames(1);  // switched off before its turn
    // Only the last entry is compared, as the journal still holds what the setup wrote.
    EXPECT_EQ(journal.back(), "t.OnDisable");
    journal.clear();
    Frames(1);  // on again before its turn: it takes its part
    EXPECT_THAT(journal, ElementsAre("t.OnEnable", "t.Update", "t.LateUpdate", "t.OnPostRender"));
    journal.clear();
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("t.OnDisable"));
}

TEST_F(LifecycleTest, ObjectsSpawnedDuringAFrameActFromTheNextOne) {
    struct Spawner : engine::Component {
        std::vector<std::string>* journal = nullptr;
        void Update() override {
            // Spawns once, in the first frame.
            if (world().time().frameCount == 1)
                world().CreateObject("Spawned").AddComponent<Recorder>(*journal, "s");
        }
    };
    world.CreateObject("Spawner").AddComponent<Spawner>().journal = &journal;
    Frames(1);
    // The new object is awake at once, but the LateUpdate and OnPostRender passes still to come in
    // this frame leave it out.
    EXPECT_THAT(journal, ElementsAre("s.Awake", "s.OnEnable"));
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal.front(), "s.Start");
}

TEST_F(LifecycleTest, DisablingTheComponentStopsItsCallbacks) {
    engine::GameObject& o = world.CreateObject("A");
    Recorder& r = o.AddComponent<Recorder>(journal, "a");
    Frames(1);
    journal.clear();
    r.SetEnabled(false);
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("a.OnDisable"));
}

// A kept first component is what GetComponent finds at every look, however
// the object's components come and go between looks.
TEST_F(LifecycleTest, AKeptFirstComponentIsTheOneGetComponentFinds) {
    struct Marker : engine::Component {};
    engine::GameObject& o = world.CreateObject("Holder");
    engine::FirstComponent<Marker> kept;
    // Asks only that both ways agree, whatever GetComponent answers at that moment.
    auto expectSame = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(kept.Of(o), o.GetComponent<Marker>());
    };
    // Finding nothing must not be remembered for good: the next step adds a Marker, and it has to
    // be found.
    expectSame("none yet");
    Marker& first = o.AddComponent<Marker>();
    expectSame("one added");
    o.AddComponent<Recorder>(journal, "r");
    Marker& second = o.AddComponent<Marker>();
    expectSame("a second added after it");
    world.Destroy(first);
    expectSame("the first being destroyed");
    // The first Marker is freed here, so a pointer kept from before would dangle; the second must
    // take its place.
    Frames(1);
    expectSame("the first gone");
    EXPECT_EQ(kept.Of(o), &second);
    world.Destroy(second);
    Frames(1);
    expectSame("both gone");
    EXPECT_EQ(kept.Of(o), nullptr);
    o.AddComponent<Marker>();
    expectSame("a new one");
}

}  // namespace
}  // namespace enginetest
