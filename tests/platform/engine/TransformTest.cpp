/*
 * Pins down how rotations, transforms and path lookups behave in a small object tree. The rotation
 * tests need no world and fix the axis conventions; the others build objects in the fixture's
 * world, change local values or parents, and compare the world values read back with results
 * worked out by hand. World values and the root list are kept between reads, so many tests read
 * first, change something, then read again: without the earlier read a stale value could not show
 * up.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"

namespace enginetest {
namespace {

using engine::Quat;
using engine::Vec3;

// Compares each component with an absolute tolerance. A failure is reported at these lines, not at
// the caller's, so repeated calls need a SCOPED_TRACE to be told apart.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Angles are in degrees and forward is +Z. A positive yaw swings forward towards +X, and a
// positive pitch tips it down towards -Y.
TEST(QuatTest, EulerAnglesFollowTheWorldAxes) {
    struct Case {
        Vec3 euler;
        Vec3 forward;
    };
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}},    // yaw east
        {{0, -90, 0}, {-1, 0, 0}},  // yaw west
        {{90, 0, 0}, {0, -1, 0}},   // pitch down
        {{0, 180, 0}, {0, 0, -1}},  // south
    };
    for (const Case& c : cases)
        ExpectNear(Quat::Euler(c.euler) * Vec3::Forward(), c.forward);
}

// The angles are compared as plain numbers, so an equal rotation written another way fails: 350
// must come back as 350, not as -10.
TEST(QuatTest, EulerAnglesRoundTrip) {
    const Vec3 angles[] = {{10, 20, 30}, {350, 45, 0}, {0, 270, 15}, {80, 0, 300}};
    for (Vec3 a : angles)
        ExpectNear(Quat::Euler(a).EulerAngles(), a);
}

TEST(QuatTest, LookRotationPointsForwardAtTheTarget) {
    Vec3 dir = Vec3{3, 2, -1}.Normalized();
    // The direction has to be of unit length, because the rotated forward vector is too.
    ExpectNear(Quat::LookRotation(dir) * Vec3::Forward(), dir);
    EXPECT_NEAR((Quat::LookRotation(dir) * Vec3::Right()).y, 0, 1e-4f);  // stays level
}

class TransformTest : public WorldTest {};

// The child's local (0, 0, 1) is scaled to (0, 0, 2), turned by the 90 degree yaw to (2, 0, 0),
// then shifted by the parent's position to (12, 0, 0).
TEST_F(TransformTest, WorldValuesComposeThroughTheParent) {
    engine::GameObject& parent = world.CreateObject("Parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalRotation(Quat::Euler(0, 90, 0));
    parent.transform().SetLocalScale({2, 2, 2});
    engine::GameObject& child = world.CreateObject("Child", &parent);
    child.transform().SetLocalPosition({0, 0, 1});

    ExpectNear(child.transform().position(), {12, 0, 0});
    ExpectNear(child.transform().forward(), {1, 0, 0});
    ExpectNear(child.transform().lossyScale(), {2, 2, 2});

    // Setting a world position runs the chain backwards: (10, 4, 0) less the parent's (10, 0, 0)
    // is (0, 4, 0), the yaw leaves y alone, and halving for the scale gives (0, 2, 0).
    child.transform().SetPosition({10, 4, 0});
    ExpectNear(child.transform().localPosition(), {0, 2, 0});
}

// World values are kept between reads: each change anywhere up the chain must still show.
TEST_F(TransformTest, WorldValuesFollowEveryChangeUpTheChainAfterBeingRead) {
    engine::GameObject& grandparent = world.CreateObject("Grandparent");
    engine::GameObject& parent = world.CreateObject("Parent", &grandparent);
    engine::GameObject& child = world.CreateObject("Child", &parent);
    engine::GameObject& other = world.CreateObject("Other");
    other.transform().SetLocalPosition({0, 5, 0});
    child.transform().SetLocalPosition({0, 0, 1});
    // The child's place, read again after each change.
    auto expectChild = [&](const char* after, Vec3 position, Vec3 forward) {
        SCOPED_TRACE(after);
        ExpectNear(child.transform().position(), position);
        ExpectNear(child.transform().forward(), forward);
    };
    // This first read fills the kept values, so the changes below have something to outdate.
    expectChild("nothing", {0, 0, 1}, {0, 0, 1});
    grandparent.transform().SetLocalPosition({3, 0, 0});
    expectChild("the grandparent moved", {3, 0, 1}, {0, 0, 1});
    parent.transform().SetLocalRotation(Quat::Euler(0, 90, 0));
    expectChild("the parent turned", {4, 0, 0}, {1, 0, 0});
    // The parent sits at the grandparent's origin and stays at x 3; only the child's offset of 1
    // doubles, giving 5.
    grandparent.transform().SetLocalScale({2, 2, 2});
    expectChild("the grandparent grew", {5, 0, 0}, {1, 0, 0});
    child.transform().SetLocalPosition({0, 0, 2});
    expectChild("the child moved", {7, 0, 0}, {1, 0, 0});
    // Passing false keeps the local (0, 0, 2), so the child jumps to the new parent's place plus
    // that offset and loses the old parent's turn.
    child.SetParent(&other, false);
    expectChild("the child changed parent", {0, 5, 2}, {0, 0, 1});
}

// Repeated reads give the same version, while a parent's move changes the child's. Detaching
// changes it as well, even though SetParent keeps the world position by default.
TEST_F(TransformTest, AVersionChangesWithTheChainOnly) {
    engine::GameObject& parent = world.CreateObject("Parent");
    engine::GameObject& child = world.CreateObject("Child", &parent);
    const unsigned long long first = child.transform().Version();
    EXPECT_EQ(child.transform().Version(), first);
    parent.transform().SetLocalPosition(parent.transform().localPosition() + engine::Vec3{1, 0, 0});
    const unsigned long long moved = child.transform().Version();
    EXPECT_NE(moved, first);
    EXPECT_EQ(child.transform().Version(), moved);
    child.SetParent(nullptr);
    EXPECT_NE(child.transform().Version(), moved);
}

// A change marks only as deep as something was read since the last change
// there. Whatever mix of changes and reads at any depth, and moves between
// parents, every kept world value must follow, checked against the chain's
// local values composed afresh, and a version must change with its world place.
TEST_F(TransformTest, KeptValuesFollowChangesAndReadsInAnyOrder) {
    // The nodes form a binary tree: A and B under Root, C and D under A, E under B. Each parent
    // comes before its children in the list.
    std::vector<engine::GameObject*> nodes{&world.CreateObject("Root")};
    for (const char* name : {"A", "B", "C", "D", "E"})
        nodes.push_back(&world.CreateObject(name, nodes[(nodes.size() - 1) / 2]));
    // Goes up one level only and leaves the levels above to the parent's TransformPoint.
    auto composedPosition = [](const engine::Transform& t) {
        const engine::Transform* p = t.parent();
        return p ? p->TransformPoint(t.localPosition()) : t.localPosition();
    };
    // Multiplies local rotations up to the root with the ancestor on the left, so the child's own
    // turn applies first. Normalizing at each level stops rounding errors from building up.
    auto composedForward = [](const engine::Transform& t) {
        Quat r = t.localRotation();
        for (const engine::Transform* p = t.parent(); p; p = p->parent())
            r = (p->localRotation() * r).Normalized();
        return r * Vec3::Forward();
    };
    struct Seen {
        unsigned long long version = 0;
        Vec3 position;
    };
    std::vector<Seen> seen(nodes.size());
    // A fixed seed makes each run identical, so the step number in a failure's trace is enough to
    // reach it again.
    unsigned state = 12345;
    auto next = [&](unsigned n) {
        // Unsigned overflow wraps by definition. The result comes from the upper bits because the
        // low bits of such a generator repeat after short cycles.
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const size_t i = next(static_cast<unsigned>(nodes.size()));
        engine::Transform& t = nodes[i]->transform();
        const float v = static_cast<float>(next(7)) - 3;
        // Four of the six draws change something and two read, so changes often pile up between
        // reads.
        switch (next(6)) {
            case 0:
                t.SetLocalPosition({v, 1, -v});
                break;
            case 1:
                t.SetLocalRotation(Quat::Euler(0, v * 30, v * 10));
                break;
            case 2:
                // The y scale runs from 1 to 4 and cannot reach zero, which would leave no way
                // back from a world position to a local one.
                t.SetLocalScale({1, 1 + std::abs(v), 1});
                break;
            case 3: {
                // Only under an earlier node, so no circle can form.
                engine::GameObject* parent = i == 0 ? nullptr : nodes[next(static_cast<unsigned>(i))];
                const bool keepWorldPosition = next(2) == 0;
                nodes[i]->SetParent(parent, keepWorldPosition);
                break;
            }
            default: {
                const Vec3 position = composedPosition(t);
                ExpectNear(t.position(), position);
                ExpectNear(t.forward(), composedForward(t));
                const unsigned long long version = t.Version();
                // Bits are compared because even a move below the test tolerance must change the
                // version. The reverse is not demanded: a turn may change the version while the
                // position stays.
                if (!engine::SameBits(position, seen[i].position)) {
                    EXPECT_NE(version, seen[i].version);
                }
                seen[i] = {version, position};
                break;
            }
        }
    }
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlaceByDefault) {
    engine::GameObject& a = world.CreateObject("A");
    a.transform().SetLocalPosition({5, 0, 0});
    engine::GameObject& b = world.CreateObject("B");
    b.transform().SetLocalPosition({1, 1, 1});
    // World (1, 1, 1) is kept, so the local position becomes (1 - 5, 1, 1). The later detach
    // passes false, which turns that local value into the world position.
    b.SetParent(&a);
    ExpectNear(b.transform().position(), {1, 1, 1});
    ExpectNear(b.transform().localPosition(), {-4, 1, 1});
    b.SetParent(nullptr, false);
    ExpectNear(b.transform().position(), {-4, 1, 1});
}

TEST_F(TransformTest, LookAtTurnsForwardTowardsTheTarget) {
    engine::GameObject& o = world.CreateObject("O");
    o.transform().SetLocalPosition({1, 0, 1});
    // LookAt takes a point, not a direction: from (1, 0, 1) this one lies straight along +Z, and
    // the next one along +X.
    o.transform().LookAt({1, 0, 11});
    ExpectNear(o.transform().forward(), {0, 0, 1});
    o.transform().LookAt({6, 0, 1});
    ExpectNear(o.transform().forward(), {1, 0, 0});
    EXPECT_NEAR(o.transform().eulerAngles().y, 90, 1e-3f);
}

// A refused SetParent leaves both links as they were and reports the refusal in the log.
TEST_F(TransformTest, ParentingUnderADescendantIsRefused) {
    engine::GameObject& a = world.CreateObject("A");
    engine::GameObject& b = world.CreateObject("B", &a);
    engine::CapturingSink log;
    a.SetParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
    EXPECT_TRUE(log.Contains("descendant"));
}

TEST_F(TransformTest, FindWalksNamesFromARoot) {
    engine::GameObject& canvas = world.CreateObject("Canvas");
    engine::GameObject& panel = world.CreateObject("Panel", &canvas);
    engine::GameObject& button = world.CreateObject("Play", &panel);
    // An inactive object and those below it can still be found by path. Each level must be named,
    // so skipping Panel finds nothing.
    panel.SetActive(false);
    EXPECT_EQ(world.Find("Canvas/Panel/Play"), &button);
    EXPECT_EQ(button.Path(), "Canvas/Panel/Play");
    EXPECT_EQ(world.Find("Canvas/Play"), nullptr);
    EXPECT_FALSE(button.activeInHierarchy());
}

// The world keeps its root objects between lookups; every change of them must still show.
TEST_F(TransformTest, FindSeesRootsComeGoAndMoveBetweenLookups) {
    engine::GameObject& canvas = world.CreateObject("Canvas");
    EXPECT_EQ(world.Find("Canvas"), &canvas);
    // The failed lookup matters: a root list kept from here would miss the popup created next.
    EXPECT_EQ(world.Find("Popup"), nullptr);
    engine::GameObject& popup = world.CreateObject("Popup");
    EXPECT_EQ(world.Find("Popup"), &popup);
    popup.SetParent(&canvas);
    EXPECT_EQ(world.Find("Popup"), nullptr);
    EXPECT_EQ(world.Find("Canvas/Popup"), &popup);
    popup.SetParent(nullptr);
    EXPECT_EQ(world.Find("Popup"), &popup);
    // A second root of the same name is found when the first lacks the rest of the path.
    engine::GameObject& second = world.CreateObject("Canvas");
    engine::GameObject& play = world.CreateObject("Play", &second);
    EXPECT_EQ(world.Find("Canvas"), &canvas);
    EXPECT_EQ(world.Find("Canvas/Play"), &play);
    world.Destroy(canvas);
    EXPECT_EQ(world.Find("Canvas"), &second);
    // Destroy hides the object from Find at once, but it can still be written to until the frame
    // is stepped, so the rename has to come before Frames.
    canvas.name = "Gone";
    Frames(1);
    EXPECT_EQ(world.Find("Gone"), nullptr);
    EXPECT_EQ(world.RootObjects(), (std::vector<engine::GameObject*>{&popup, &second}));
    world.DontDestroyOnLoad(second);
    Frames(1);
    // The object marked to outlive a load is now listed first, although it was created after the
    // popup.
    EXPECT_EQ(world.RootObjects(), (std::vector<engine::GameObject*>{&second, &popup}));
}

}  // namespace
}  // namespace enginetest
