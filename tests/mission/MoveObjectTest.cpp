#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "mission/MoveObject.h"
#include "platform/kit/Physics.h"

namespace missiontest {
namespace {

using MoveObjectTest = MissionTest;

TEST_F(MoveObjectTest, PushesAlongTheGroundByTheFramesGameTime) {
    world.CreateObject("Physics").AddComponent<kit::PhysicsWorld>();
    struct Row {
        float frame;
        float x, y;
    };
    for (const Row& row : {Row{kStep, 1, 2}, Row{2 * kStep, -0.5f, 0}}) {
        SCOPED_TRACE("frame " + std::to_string(row.frame));
        engine::GameObject& crate = world.CreateObject("Crate");
        kit::RigidBody& body = crate.AddComponent<kit::RigidBody>();
        body.useGravity = false;
        body.drag = 0;
        body.mass = 2;
        MoveObject& mover = crate.AddComponent<MoveObject>();
        Frames(1, row.frame);
        mover.Move(row.x, row.y);
        Frames(4);  // at least one physics step spends the push
        // 1000 N per unit and second of frame time, spread over one 0.02 s step, on 2 kg
        const float perAxis = row.frame * 1000 * world.time().fixedDeltaTime / body.mass;
        EXPECT_NEAR(body.velocity.x, row.x * perAxis, 1e-4f);
        EXPECT_EQ(body.velocity.y, 0);
        EXPECT_NEAR(body.velocity.z, row.y * perAxis, 1e-4f);
    }
}

}  // namespace
}  // namespace missiontest
