#include <gtest/gtest.h>

#include "WorldFixture.h"

namespace enginetest {
namespace {

using engine::Quat;
using engine::Vec3;

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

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

TEST(QuatTest, EulerAnglesRoundTrip) {
    const Vec3 angles[] = {{10, 20, 30}, {350, 45, 0}, {0, 270, 15}, {80, 0, 300}};
    for (Vec3 a : angles)
        ExpectNear(Quat::Euler(a).EulerAngles(), a);
}

TEST(QuatTest, LookRotationPointsForwardAtTheTarget) {
    Vec3 dir = Vec3{3, 2, -1}.Normalized();
    ExpectNear(Quat::LookRotation(dir) * Vec3::Forward(), dir);
    EXPECT_NEAR((Quat::LookRotation(dir) * Vec3::Right()).y, 0, 1e-4f);  // stays level
}

class TransformTest : public WorldTest {};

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
    expectChild("nothing", {0, 0, 1}, {0, 0, 1});
    grandparent.transform().SetLocalPosition({3, 0, 0});
    expectChild("the grandparent moved", {3, 0, 1}, {0, 0, 1});
    parent.transform().SetLocalRotation(Quat::Euler(0, 90, 0));
    expectChild("the parent turned", {4, 0, 0}, {1, 0, 0});
    grandparent.transform().SetLocalScale({2, 2, 2});
    expectChild("the grandparent grew", {5, 0, 0}, {1, 0, 0});
    child.transform().SetLocalPosition({0, 0, 2});
    expectChild("the child moved", {7, 0, 0}, {1, 0, 0});
    child.SetParent(&other, false);
    expectChild("the child changed parent", {0, 5, 2}, {0, 0, 1});
}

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

TEST_F(TransformTest, ReparentingKeepsTheWorldPlaceByDefault) {
    engine::GameObject& a = world.CreateObject("A");
    a.transform().SetLocalPosition({5, 0, 0});
    engine::GameObject& b = world.CreateObject("B");
    b.transform().SetLocalPosition({1, 1, 1});
    b.SetParent(&a);
    ExpectNear(b.transform().position(), {1, 1, 1});
    ExpectNear(b.transform().localPosition(), {-4, 1, 1});
    b.SetParent(nullptr, false);
    ExpectNear(b.transform().position(), {-4, 1, 1});
}

TEST_F(TransformTest, LookAtTurnsForwardTowardsTheTarget) {
    engine::GameObject& o = world.CreateObject("O");
    o.transform().SetLocalPosition({1, 0, 1});
    o.transform().LookAt({1, 0, 11});
    ExpectNear(o.transform().forward(), {0, 0, 1});
    o.transform().LookAt({6, 0, 1});
    ExpectNear(o.transform().forward(), {1, 0, 0});
    EXPECT_NEAR(o.transform().eulerAngles().y, 90, 1e-3f);
}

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
    canvas.name = "Gone";
    Frames(1);
    EXPECT_EQ(world.Find("Gone"), nullptr);
    EXPECT_EQ(world.RootObjects(), (std::vector<engine::GameObject*>{&popup, &second}));
    world.DontDestroyOnLoad(second);
    Frames(1);
    EXPECT_EQ(world.RootObjects(), (std::vector<engine::GameObject*>{&second, &popup}));
}

}  // namespace
}  // namespace enginetest
