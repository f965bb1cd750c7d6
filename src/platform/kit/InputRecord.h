#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace kit {

// The input state the player's components read every frame. They never read
// devices themselves: the game fills this record (from touch controls,
// gamepad axes and HUD buttons) on the player object. "Hold" fields are true
// while held; "press" fields only in the frame the action began.
class InputRecord : public engine::Component {
public:
    bool fireHold = false, firePress = false;
    bool reloadPress = false, fireModePress = false;
    bool jumpHold = false, jumpPress = false;
    bool crouchHold = false, proneHold = false, sprintHold = false;
    bool zoomHold = false, zoomPress = false;
    bool leanLeftHold = false, leanRightHold = false;
    bool useHold = false, usePress = false, usePressUp = false;
    bool toggleCameraHold = false, toggleCameraDown = false;
    bool grenadeHold = false;  // a grenade is held ready; letting go throws it
    bool deadzonePress = false, meleePress = false, flashlightPress = false, holsterPress = false,
         dropPress = false, bulletTimePress = false;
    bool moveHold = false, movePress = false, throwHold = false;
    bool helpPress = false, menuPress = false, pausePress = false;
    bool selectNextPress = false, selectPrevPress = false, selectGrenPress = false;
    bool selectWeap1Press = false, selectWeap2Press = false, selectWeap3Press = false,
         selectWeap4Press = false, selectWeap5Press = false, selectWeap6Press = false,
         selectWeap7Press = false, selectWeap8Press = false, selectWeap9Press = false,
         selectWeap0Press = false;
    float mouseWheel = 0;
    bool leftHold = false, rightHold = false, forwardHold = false, backHold = false;
    float moveXButton = 0, moveYButton = 0;  // -1, 0 or +1 from the digital movement buttons
    float deadzone = 0.25f;                  // radial dead zone of the gamepad sticks
    engine::Vec2 moveInput, lookInput;       // gamepad sticks after the dead zone
    float moveX = 0, moveY = 0;              // strafe and forward, -1..1 (more with gamepad boost)
    float lookX = 0, lookY = 0;              // yaw and pitch rate the player applies
    bool xboxDpadLeftHold = false, xboxDpadRightHold = false, xboxDpadUpHold = false,
         xboxDpadDownHold = false;
    bool xboxDpadLeftPress = false, xboxDpadRightPress = false, xboxDpadUpPress = false,
         xboxDpadDownPress = false;
    bool xbdpLstate = false, xbdpRstate = false, xbdpUstate = false, xbdpDstate = false;
    bool mobileControls = false;  // touch mode
};

}  // namespace kit
