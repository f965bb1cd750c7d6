/*
 * Checks how touch controls, gamepad axes and buttons become the fields of InputControl. They are
 * reached in two ways: axes and buttons fed to the world take effect when the next frame runs,
 * while handlers such as Fire and Zoom change their fields at once. The trigger held through Fire
 * outlasts the release of the Fire button, but not a player restart.
 */
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "platform/kit/Movement.h"

namespace missiontest {
namespace {

class InputControlTest : public MissionTest {
protected:
    // BuildMission reads the flag when the mission scene loads, so it has to be set before
    // StartMission.
    InputControlTest() { withInput = true; }
};

TEST_F(InputControlTest, JoystickSprintsOnlyPastEightyFivePercentForward) {
    StartMission();
    for (auto [push, sprints] : {std::pair{0.86f, true}, std::pair{0.85f, false}}) {
        SCOPED_TRACE(push);
        world.touchControls().SetAxis("Joystick", "Vertical", push);
        world.touchControls().SetAxis("Touchpad", "Horizontal", -0.5f);
        Frames(1);
        EXPECT_FLOAT_EQ(input->moveY, push);
        EXPECT_FLOAT_EQ(input->lookX, -0.5f);
        EXPECT_EQ(input->sprintHold, sprints);
    }
}

TEST_F(InputControlTest, GamepadSticksHaveARadialDeadZone) {
    StartMission();
    struct Row {
        engine::Vec2 stick, after;
    };
    // The dead zone works on the stick's length, not on each axis: (0.6, 0.8) has length 1 and
    // passes unchanged. The rows fit a zone of 0.25 with the rest stretched back to the full
    // range: 0.2 gives 0, and (0.625 - 0.25) / 0.75 = 0.5.
    for (const Row& row :
         {Row{{0.2f, 0}, {0, 0}}, Row{{0.6f, 0.8f}, {0.6f, 0.8f}}, Row{{0, -0.625f}, {0, -0.5f}}}) {
        SCOPED_TRACE(row.stick.x + row.stick.y);
        world.input().FeedAxis("Joystick Move X", row.stick.x);
        world.input().FeedAxis("Joystick Move Y", row.stick.y);
        world.input().FeedAxis("Joystick Look X", row.stick.x);
        world.input().FeedAxis("Joystick Look Y", row.stick.y);
        Frames(1);
        EXPECT_NEAR(input->moveInput.x, row.after.x, 1e-6f);
        EXPECT_NEAR(input->moveInput.y, row.after.y, 1e-6f);
        EXPECT_NEAR(input->lookInput.x, row.after.x, 1e-6f);
        EXPECT_NEAR(input->lookInput.y, row.after.y, 1e-6f);
    }
}

TEST_F(InputControlTest, AcceleratedStickIsSquaredAtASixtyFramesStep) {
    StartMission();
    // The plain square is expected at a sixtieth-second step, so two seconds of such frames run
    // first in place of kStep. The sign survives the squaring: -0.5 gives -0.25.
    Frames(120, 1.0f / 60);
    EXPECT_NEAR(input->AccelerateInput(0.5f), 0.25f, 1e-5f);
    EXPECT_NEAR(input->AccelerateInput(-0.5f), -0.25f, 1e-5f);
    world.input().FeedAxis("Joystick Move Y", 1);
    Frames(1, 1.0f / 60);
    EXPECT_NEAR(input->moveY, 1, 1e-5f);  // the touch joystick at rest plus the full gamepad stick
}

TEST_F(InputControlTest, DpadReportsAPressInItsFirstFrameOnly) {
    StartMission();
    struct Row {
        float axis;
        bool rightHold, rightPress, leftHold, leftPress;
    };
    // Going straight from one side to the other, with no centred frame between, still counts as a
    // new press, as the fifth and sixth rows show.
    const Row rows[] = {
        {1, true, true, false, false},   {1, true, false, false, false}, {0, false, false, false, false},
        {-1, false, false, true, true},  {1, true, true, false, false},  {-1, false, false, true, true},
        {-1, false, false, true, false},
    };
    int frame = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE("frame " + std::to_string(++frame));
        world.input().FeedAxis("Xbox Dpad X", row.axis);
        // Y gets the opposite sign, so down shares the expected columns of right, and up those of
        // left.
        world.input().FeedAxis("Xbox Dpad Y", -row.axis);
        Frames(1);
        EXPECT_EQ(input->xboxDpadRightHold, row.rightHold);
        EXPECT_EQ(input->xboxDpadRightPress, row.rightPress);
        EXPECT_EQ(input->xboxDpadLeftHold, row.leftHold);
        EXPECT_EQ(input->xboxDpadLeftPress, row.leftPress);
        EXPECT_EQ(input->xboxDpadDownHold, row.rightHold);
        EXPECT_EQ(input->xboxDpadDownPress, row.rightPress);
        EXPECT_EQ(input->xboxDpadUpHold, row.leftHold);
        EXPECT_EQ(input->xboxDpadUpPress, row.leftPress);
    }
}

TEST_F(InputControlTest, TouchHandlersOwnTheHeldStatesAndButtonsTheOneFrameOnes) {
    StartMission();
    input->Fire(true);
    input->Zoom();
    world.input().FeedButton("Fire", true);
    world.input().FeedButton("Use", true);
    world.input().FeedButton("Select Weapon 7", true);
    Frames(1);
    EXPECT_TRUE(input->fireHold);
    EXPECT_TRUE(input->firePress);
    EXPECT_TRUE(input->zoomHold);
    EXPECT_TRUE(input->usePress);
    EXPECT_TRUE(input->useHold);
    EXPECT_TRUE(input->selectWeap7Press);
    // With both buttons up, fireHold stays because Fire(true) set it, while useHold drops with its
    // button.
    world.input().FeedButton("Fire", false);
    world.input().FeedButton("Use", false);
    Frames(1);
    EXPECT_TRUE(input->fireHold);
    EXPECT_FALSE(input->firePress);
    EXPECT_FALSE(input->selectWeap7Press);
    EXPECT_TRUE(input->usePressUp);
    EXPECT_FALSE(input->useHold);
    input->Fire(false);
    input->Zoom();
    EXPECT_FALSE(input->fireHold);
    EXPECT_FALSE(input->zoomHold);
}

TEST_F(InputControlTest, PushingControlSprintsPastEightyTwoPercent) {
    StartMission();
    // No frame runs before the checks, so these calls write the fields directly. The sprint limit
    // is 0.82 here, against 0.85 for the joystick.
    input->moveMobile(0.1f, 0.83f);
    EXPECT_TRUE(input->sprintHold);
    input->moveMobile(0.1f, 0.82f);
    EXPECT_FALSE(input->sprintHold);
    EXPECT_FLOAT_EQ(input->moveX, 0.1f);
    input->lookMobile(0.3f, -0.4f);
    EXPECT_FLOAT_EQ(input->lookX, 0.3f);
    EXPECT_FLOAT_EQ(input->lookY, -0.4f);
}

TEST_F(InputControlTest, RestartingPlayerOnlyLetsGoOfTheTrigger) {
    StartMission();
    input->Fire(true);
    player->restarting = true;
    world.touchControls().SetAxis("Joystick", "Vertical", 1);
    Frames(1);
    EXPECT_FALSE(input->fireHold);
    EXPECT_FALSE(input->sprintHold);
    EXPECT_EQ(input->moveY, 0);
}

TEST_F(InputControlTest, SwitchWeaponCyclesThroughTheKnife) {
    StartMission();
    // From the rifle in slot 1 the cycle is 2, 3, 1, so the knife is included, unlike in
    // GameManager's Changeweapon.
    for (int next : {2, 3, 1}) {
        input->SwitchWeapon();
        Advance(0.5);
        EXPECT_EQ(weapons->currentWeapon, next);
    }
}

TEST_F(InputControlTest, CrouchTogglesTheKitsCrouch) {
    StartMission();
    // Added after the mission has started, so Crouch has to reach a component that was not there
    // in the first frame.
    kit::Movement& movement = playerObject->AddComponent<kit::Movement>();
    input->Crouch();
    EXPECT_TRUE(input->crouchHold);
    EXPECT_TRUE(movement.crouched);
    EXPECT_TRUE(movement.crouchState);
    input->Crouch();
    EXPECT_FALSE(movement.crouched);
    EXPECT_FALSE(movement.crouchState);
}

TEST_F(InputControlTest, GrenadeButtonByMissionAndCount) {
    struct Row {
        int mission, grenades;
        bool hint, hold, videoOffer;
    };
    // In mission 2 the hint appears whatever the count; in mission 3 an empty stock opens the
    // video offer and stops time. The last row starts after that stop, so its scale of 1 shows
    // that a new mission runs at normal time.
    for (const Row& row : {Row{2, 3, true, false, false}, Row{2, 0, true, false, false},
                           Row{3, 0, false, false, true}, Row{3, 2, false, true, false}}) {
        SCOPED_TRACE("mission " + std::to_string(row.mission) + ", grenades " + std::to_string(row.grenades));
        storedLevel = row.mission;
        grenades = row.grenades;
        StartMission();
        input->GrenadeThrow();
        EXPECT_EQ(Shown(gm->grenedeHelpTextAnim), row.hint);
        EXPECT_EQ(input->grenadeHold, row.hold);
        EXPECT_EQ(Shown(gm->watchVideoForGrenadePopUp), row.videoOffer);
        EXPECT_EQ(world.time().timeScale, row.videoOffer ? 0 : 1);
    }
}

TEST_F(InputControlTest, GrenadeButtonReadiesThenThrows) {
    StartMission();
    // The fixture's defaults are mission 3 with two grenades, so neither the hint nor the video
    // offer comes up.
    input->GrenadeThrow();
    EXPECT_TRUE(input->grenadeHold);
    input->GrenadeThrow();
    EXPECT_FALSE(input->grenadeHold);
}

}  // namespace
}  // namespace missiontest
