/*
 * Sends trigger messages to an activator and checks that the collider it refers to is switched on
 * and stays on.
 */
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "mission/EdgeClimbTriggerActivate.h"
#include "platform/kit/Physics.h"

namespace missiontest {
namespace {

using EdgeClimbTriggerActivateTest = MissionTest;

TEST_F(EdgeClimbTriggerActivateTest, TheFirstContactSwitchesTheTriggerOnForGood) {
    kit::BoxCollider& edge =
        world.CreateObject("Edge").AddComponent<kit::BoxCollider>(engine::Vec3{2, 1, 2}, true);
    // The collider starts disabled, so that the first contact has a visible effect.
    edge.SetEnabled(false);
    engine::GameObject& activatorObject = world.CreateObject("EdgeActivator");
    activatorObject.AddComponent<EdgeClimbTriggerActivate>().triggerToActivate = &edge;
    engine::GameObject& crate = world.CreateObject("Crate");
    engine::GameObject& player = world.CreateObject("Player");
    player.tag = "Player";

    // The crate has no player tag, yet its contact is enough. The player's leaving and entering
    // afterwards must neither switch the collider off nor toggle it.
    world.SendTrigger(activatorObject, crate, engine::TriggerPhase::Enter);
    EXPECT_TRUE(edge.enabled());
    for (engine::TriggerPhase phase : {engine::TriggerPhase::Exit, engine::TriggerPhase::Enter}) {
        world.SendTrigger(activatorObject, player, phase);
        EXPECT_TRUE(edge.enabled());
    }
}

}  // namespace
}  // namespace missiontest
