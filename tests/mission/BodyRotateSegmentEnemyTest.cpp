/*
 * Checks that BodyRotateSegmentEnemy sets the turn of one chosen bone after the animation has
 * posed the skeleton, and leaves the other bone to the clip.
 */
#include <gtest/gtest.h>

#include "mission/BodyRotateSegmentEnemy.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/kit/EnemyBody.h"
#include "platform/prefs/Store.h"

namespace missiontest {
namespace {

using engine::Quat;

// Hips and a spine; the idle clip bends the spine every frame.
struct Rig {
    kit::Skeleton skeleton{{{"hips", -1, {0, 1, 0}}, {"spine", 0, {0, 0.3f, 0}}}};
    std::vector<kit::Clip> clips = {
        {"idle",
         1,
         true,
         {0, 1},
         {{0, 1, 0}, {0, 1, 0}},
         {{Quat::Identity(), Quat::Identity()}, {Quat::Euler(-40, 5, 5), Quat::Euler(-40, 5, 5)}}}};
};

TEST(BodyRotateSegmentEnemyTest, HoldsTheBonesPitchAfterTheAnimationPosedIt) {
    prefs::MemoryStore store;
    engine::ScriptedApplication app;
    engine::World world{store, app};
    const Rig rig;
    engine::GameObject& enemy = world.CreateObject("Enemy");
    // Three different angles, so that a result taken from the wrong axis shows.
    enemy.transform().SetLocalEulerAngles({10, 20, 30});
    kit::EnemyBody& body = enemy.AddComponent<kit::EnemyBody>();
    body.Attach(rig.skeleton, rig.clips);
    engine::GameObject& upper = world.CreateObject("UpperBody", &enemy);
    BodyRotateSegmentEnemy& hold = upper.AddComponent<BodyRotateSegmentEnemy>();
    hold.body = &body;
    // An index into the skeleton's bones: 0 is the hips, 1 the spine.
    hold.rotateSegment = 1;
    hold.segmentRotateDegree = 25;

    // The clip writes its -40 again each frame, so the hold has to win every time and must not add
    // up.
    for (int frame = 0; frame < 3; ++frame) {
        world.Step(1.0f / 60);
        // (pitch, parent's x, parent's z), over the clip's (-40, 5, 5)
        EXPECT_LT(engine::Angle(body.pose().turns[1], Quat::Euler(25, 10, 30)), 0.1f);
        EXPECT_LT(engine::Angle(body.pose().turns[0], Quat::Identity()), 0.01f);
    }
}

}  // namespace
}  // namespace missiontest
