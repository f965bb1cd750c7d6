/*
 * Checks the direction arrow against a cell placed around a tilted player. The rig takes the
 * player's position and full rotation, while the arrow under it has to stay level and turn towards
 * the cell. Each scene is built by one helper, which creates the cell before the rig and then runs
 * a frame, so that the target is found and the arrow aimed before the checks.
 */
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "mission/Cell.h"
#include "mission/DirectionManager.h"

namespace missiontest {
namespace {

// A cell and the arrow rig following a player who looks down and to the side.
class DirectionManagerTest : public MissionTest {
protected:
    void Build(engine::Vec3 cellAt) {
        engine::GameObject& cellObject = world.CreateObject("Cell");
        cellObject.transform().SetLocalPosition(cellAt);
        cellObject.AddComponent<Cell>();
        player = &world.CreateObject("Player");
        player->transform().SetLocalPosition(kPlayerAt);
        // Pitch, turn and roll are all non-zero, so an arrow that merely inherited the rig's
        // rotation would fail the checks.
        player->transform().SetLocalEulerAngles({25, 200, 10});
        engine::GameObject& rig = world.CreateObject("ArrowRig");
        arrow = &rig.AddComponent<DirectionManager>();
        arrow->Player = &player->transform();
        arrow->ArrowObj = &world.CreateObject("Arrow", &rig);
        Frames(1);
    }

    static constexpr engine::Vec3 kPlayerAt{5, 2, -3};
    engine::GameObject* player = nullptr;
    DirectionManager* arrow = nullptr;
};

TEST_F(DirectionManagerTest, TheArrowStaysLevelAndPointsAtTheCell) {
    struct Row {
        const char* where;
        engine::Vec3 cellAt, forward;
    };
    const float diagonal = 1 / std::sqrt(2.0f);
    // The expected direction is the offset from player to cell with its height dropped.
    // South-west, (-10, 2, -18) minus (5, 2, -3) is (-15, 0, -15), or about (-0.71, 0, -0.71) at
    // length 1.
    for (const Row& row :
         {Row{"due east, below", {45, -8, -3}, {1, 0, 0}}, Row{"due north, above", {5, 30, 40}, {0, 0, 1}},
          Row{"south-west", {-10, 2, -18}, {-diagonal, 0, -diagonal}}}) {
        SCOPED_TRACE(row.where);
        Build(row.cellAt);
        ASSERT_EQ(arrow->Target, &world.FindObjectOfType<Cell>()->transform());
        const engine::Vec3 forward = arrow->ArrowObj->transform().forward();
        EXPECT_NEAR(forward.x, row.forward.x, 1e-4f);
        EXPECT_NEAR(forward.y, 0, 1e-4f);
        EXPECT_NEAR(forward.z, row.forward.z, 1e-4f);
        EXPECT_FLOAT_EQ(arrow->LookPos.y, kPlayerAt.y);
        // The row's objects go, and a frame passes, before the next row builds its own, so the
        // search by type cannot find the old cell.
        world.Destroy(*world.Find("Cell"));
        world.Destroy(*player);
        world.Destroy(arrow->gameObject());
        Frames(1);
    }
}

TEST_F(DirectionManagerTest, AHiddenArrowStaysHiddenWhileItsRigFollows) {
    Build({45, 0, 0});
    EXPECT_EQ(DirectionManager::instance, arrow);
    // Hiding switches off the arrow object and not the rig, so the rig goes on following and the
    // arrow is in place when it is shown again.
    arrow->ShowArrow(false);
    player->transform().SetLocalPosition({-7, 4, 12});
    Frames(3);
    EXPECT_FALSE(Shown(arrow->ArrowObj));
    EXPECT_EQ(arrow->transform().position(), (engine::Vec3{-7, 4, 12}));
    EXPECT_NEAR(engine::Angle(arrow->transform().rotation(), player->transform().rotation()), 0, 0.01f);
    arrow->ShowArrow(true);
    EXPECT_TRUE(Shown(arrow->ArrowObj));
}

}  // namespace
}  // namespace missiontest
