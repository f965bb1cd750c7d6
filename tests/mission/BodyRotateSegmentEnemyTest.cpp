#include <gtest/gtest.h>

#include "mission/BodyRotateSegmentEnemy.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/prefs/Store.h"

namespace missiontest {
namespace {

// Poses a bone every frame, as the enemy's animation would.
struct Animation : engine::Component {
    engine::Transform* bone = nullptr;
    void Update() override { bone->SetLocalEulerAngles({-40, 5, 5}); }
};

TEST(BodyRotateSegmentEnemyTest, HoldsTheBonesPitchAfterTheAnimationPosedIt) {
    prefs::MemoryStore store;
    engine::ScriptedApplication app;
    engine::World world{store, app};
    engine::GameObject& enemy = world.CreateObject("Enemy");
    // Three different angles make it visible which one ends up where: 10 and 30 reach the bone, 20
    // does not.
    enemy.transform().SetLocalEulerAngles({10, 20, 30});
    engine::GameObject& body = world.CreateObject("Body", &enemy);
    engine::GameObject& spine = world.CreateObject("Spine", &body);
    spine.AddComponent<Animation>().bone = &spine.transform();
    BodyRotateSegmentEnemy& hold = body.AddComponent<BodyRotateSegmentEnemy>();
    hold.rotateSegment = &spine.transform();
    hold.segmentRotateDegree = 25;

    // A single step is enough to decide the order. Had the animation written last, the bone would
    // read (-40, 5, 5), up to the wrapping of angles, instead of (25, 10, 30).
    world.Step(1.0f / 60);
    engine::Vec3 held = spine.transform().localEulerAngles();  // (pitch, parent's x, parent's z)
    EXPECT_NEAR(held.x, 25, 0.01f);
    EXPECT_NEAR(held.y, 10, 0.01f);
    EXPECT_NEAR(held.z, 30, 0.01f);
}

}  // namespace
}  // namespace missiontest
