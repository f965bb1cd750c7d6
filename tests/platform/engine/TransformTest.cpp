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
    parent.transform().localPosition = {10, 0, 0};
    parent.transform().localRotation = Quat::Euler(0, 90, 0);
    parent.transform().localScale = {2, 2, 2};
    engine::GameObject& child = world.CreateObject("Child", &parent);
    child.transform().localPosition = {0, 0, 1};

    ExpectNear(child.transform().position(), {12, 0, 0});
    ExpectNear(child.transform().forward(), {1, 0, 0});
    ExpectNear(child.transform().lossyScale(), {2, 2, 2});

    child.transform().SetPosition({10, 4, 0});
    ExpectNear(child.transform().localPosition, {0, 2, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlaceByDefault) {
    engine::GameObject& a = world.CreateObject("A");
    a.transform().localPosition = {5, 0, 0};
    engine::GameObject& b = world.CreateObject("B");
    b.transform().localPosition = {1, 1, 1};
    b.SetParent(&a);
    ExpectNear(b.transform().position(), {1, 1, 1});
    ExpectNear(b.transform().localPosition, {-4, 1, 1});
    b.SetParent(nullptr, false);
    ExpectNear(b.transform().position(), {-4, 1, 1});
}

TEST_F(TransformTest, LookAtTurnsForwardTowardsTheTarget) {
    engine::GameObject& o = world.CreateObject("O");
    o.transform().localPosition = {1, 0, 1};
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

}  // namespace
}  // namespace enginetest
