/*
 * Moves and turns a player and checks after a frame that the rig has taken over both position and
 * rotation.
 */
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "mission/ArrowCam.h"

namespace missiontest {
namespace {

using ArrowCamTest = MissionTest;

TEST_F(ArrowCamTest, TheRigCarriesThePlayersPositionAndRotation) {
    engine::GameObject& player = world.CreateObject("Player");
    ArrowCam& rig = world.CreateObject("Rig").AddComponent<ArrowCam>();
    rig.Player = &player.transform();
    // Two different poses show that the rig follows continuously and does not just copy the first
    // one. The first gives the angles (3, 10, -4).
    for (engine::Vec3 at : {engine::Vec3{3, 1, -4}, engine::Vec3{-20, 6, 9}}) {
        player.transform().SetLocalPosition(at);
        player.transform().SetLocalEulerAngles({at.x, at.y * 10, at.z});
        Frames(1);
        EXPECT_EQ(rig.transform().position(), at);
        EXPECT_NEAR(engine::Angle(rig.transform().rotation(), player.transform().rotation()), 0, 0.1f);
    }
}

}  // namespace
}  // namespace missiontest
