#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "KitFixture.h"
#include "platform/kit/Navigation.h"

namespace kittest {
namespace {

using engine::Vec3;
using kit::Aabb;
using kit::NavMesh;

const Aabb kFloor{{-15, -1, -15}, {15, 0, 15}};
const Aabb kWall{{-15, 0, -0.25f}, {6, 3, 0.25f}};  // across the middle, open at its east end

// The flat distance from a point to a box's footprint; 0 inside it.
float Clearance(Vec3 p, const Aabb& box) {
    const float dx = std::max({box.min.x - p.x, 0.0f, p.x - box.max.x});
    const float dz = std::max({box.min.z - p.z, 0.0f, p.z - box.max.z});
    return std::hypot(dx, dz);
}

// Whether the straight leg between two corners crosses the box's footprint.
bool Crosses(Vec3 a, Vec3 b, const Aabb& box) {
    for (int i = 0; i <= 100; ++i) {
        if (Clearance(engine::Lerp(a, b, i / 100.0f), box) == 0) return true;
    }
    return false;
}

TEST(NavMeshTest, ARouteGoesRoundAWallAndEndsAtTheGoal) {
    const auto nav = NavMesh::Build({kFloor, kWall});
    ASSERT_NE(nav, nullptr);
    const Vec3 from{-2, 0, -6}, to{-2, 0, 6};
    const std::vector<Vec3> route = nav->Route(from, to);
    ASSERT_GE(route.size(), 2u);  // at least a corner past the wall's end, then the goal
    EXPECT_LT(engine::Distance(route.back(), to), 0.05f);
    Vec3 at = from;
    for (const Vec3& corner : route) {
        EXPECT_GE(Clearance(corner, kWall), NavMesh::kBodyRadius - 0.01f);
        EXPECT_FALSE(Crosses(at, corner, kWall));
        at = corner;
    }
    EXPECT_GT(route.front().x, kWall.max.x);  // by the open end
}

TEST(NavMeshTest, AGoalInsideABoxOrOffTheGroundEndsAsNearAsTheGroundGoes) {
    const Aabb crate{{2, 0, 2}, {6, 1.4f, 6}};
    const auto nav = NavMesh::Build({kFloor, crate});
    ASSERT_NE(nav, nullptr);
    const std::vector<Vec3> inside = nav->Route({-5, 0, -5}, {4, 0, 4});
    ASSERT_FALSE(inside.empty());
    EXPECT_GE(Clearance(inside.back(), crate), NavMesh::kBodyRadius - 0.01f);
    EXPECT_LT(Clearance(inside.back(), crate), 1);
    EXPECT_TRUE(nav->Route({40, 0, 40}, {0, 0, 0}).empty());  // a start off the ground has no route
    Vec3 onGround;
    EXPECT_FALSE(nav->Nearest({0, 5, 0}, 1, onGround));  // nor a point high above it
    EXPECT_TRUE(nav->Nearest({0, 0, 0}, 1, onGround));
}

TEST(NavMeshTest, BoxesWithoutGroundGiveNoMesh) {
    EXPECT_EQ(NavMesh::Build({}), nullptr);
    EXPECT_EQ(NavMesh::Build({kWall}), nullptr);
}

class NavMeshOfTest : public KitTest {};

// The mesh of the mission's boxes is built once, and again only when a box comes or goes.
TEST_F(NavMeshOfTest, TheMeshFollowsThePhysicsBoxes) {
    Box("Floor", {0, -0.5f, 0}, {30, 1, 30});
    const NavMesh* open = NavMesh::Of(physics);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(NavMesh::Of(physics), open);
    EXPECT_EQ(open->Route({-2, 0, -6}, {-2, 0, 6}).size(), 1u);  // straight across

    kit::BoxCollider& wall = Box("Wall", {-1, 1.5f, 0}, {14, 3, 0.5f});
    const NavMesh* walled = NavMesh::Of(physics);
    ASSERT_NE(walled, nullptr);
    EXPECT_GT(walled->Route({-2, 0, -6}, {-2, 0, 6}).size(), 1u);
    wall.SetEnabled(false);
    EXPECT_EQ(NavMesh::Of(physics)->Route({-2, 0, -6}, {-2, 0, 6}).size(), 1u);
}

}  // namespace
}  // namespace kittest
