/*
 * Checks that the minimap camera waits a tenth of a second, then takes the weapon manager's object
 * as its target and follows its x, z and heading, while its own height and tilt stay as placed.
 */
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "mission/MiniMapCam.h"

namespace missiontest {
namespace {

using MiniMapCamTest = MissionTest;

TEST_F(MiniMapCamTest, FollowsTheWeaponsFromATenthOfASecondAtItsOwnHeightAndTilt) {
    // At 90 degrees, looking straight down, a rotation no longer splits into one tilt and one
    // heading, so that case is tried as well.
    for (float tilt : {60.0f, 90.0f}) {
        SCOPED_TRACE("tilt " + std::to_string(tilt));
        StartMission();  // the player stands at (30, 0, 0) facing 30 degrees
        engine::GameObject& object = world.CreateObject("MiniMapCamera");
        object.transform().SetLocalPosition({0, 50, 0});
        object.transform().SetLocalEulerAngles({tilt, 0, 0});
        MiniMapCam& camera = object.AddComponent<MiniMapCam>();
        Frames(1);
        // 0.09 s rounds to six steps, or 0.094 s, just short of the tenth; the two steps further
        // down bring it to 0.125 s.
        Advance(0.09);
        EXPECT_EQ(object.transform().position(), (engine::Vec3{0, 50, 0}));
        EXPECT_EQ(camera.target, nullptr);

        Advance(0.03);
        EXPECT_EQ(camera.target, &weapons->gameObject());
        EXPECT_EQ(object.transform().position(), (engine::Vec3{30, 50, 0}));
        EXPECT_NEAR(engine::Angle(object.transform().rotation(), engine::Quat::Euler(tilt, 30, 0)), 0, 0.05f);

        playerObject->transform().SetPosition({70, 12, -5});
        playerObject->transform().SetEulerAngles({0, 135, 0});
        Frames(30);
        EXPECT_EQ(object.transform().position(), (engine::Vec3{70, 50, -5}));
        EXPECT_NEAR(engine::Angle(object.transform().rotation(), engine::Quat::Euler(tilt, 135, 0)), 0,
                    0.05f);
    }
}

}  // namespace
}  // namespace missiontest
