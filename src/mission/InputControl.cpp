/*
 * Turns HUD button calls, touch axes and the engine's named inputs into the record the kit reads.
 * Two paths write it: the button handlers set states that last between frames, while Update
 * refreshes the axes, the D-pad and the polled buttons once per frame. Start has to find the
 * player first, since without one Update only drops the held fire and returns. Weapon switching
 * and grenades also reach the weapon manager and the running mission through static instances,
 * which may be null.
 */
#include "mission/InputControl.h"

#include <cmath>
#include <iterator>
#include <string_view>

#include "mission/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/kit/Movement.h"
#include "platform/kit/Player.h"
#include "platform/kit/Weapon.h"
#include "platform/kit/WeaponManager.h"
#include "progress/Keys.h"

namespace {

constexpr float kMobileSprintAbove = 0.82f;  // forward push of a pushing touch control that sprints
constexpr float kSprintAbove = 0.85f;        // forward joystick push that sprints
constexpr int kFirstGrenadeLevel = 3;        // grenades are thrown from this mission on

// Radial dead zone, rescaled so that the edge of the zone reads 0 and full tilt reads 1.
engine::Vec2 DeadZone(engine::Vec2 stick, float deadzone) {
    const float length = stick.Length();
    // The scale below divides by the length and by 1 - deadzone, so this return also rules out
    // both zero divisors. With a dead zone of 0.2, a stick of length 0.6 comes out at (0.6 - 0.2)
    // / 0.8 = 0.5 in the same direction.
    if (length < deadzone || length <= 0 || deadzone >= 1) return {};
    return stick * ((1 / length) * (length - deadzone) / (1 - deadzone));
}

// One D-pad axis: the side pushed is held, the press reported in its first frame only.
void Dpad(float axis, bool& plusHold, bool& plusPress, bool& plusState, bool& minusHold, bool& minusPress,
          bool& minusState) {
    auto push = [](bool& hold, bool& press, bool& state, bool& otherHold, bool& otherPress,
                   bool& otherState) {
        hold = true;
        // Has to read the state before the next line raises it, or no press would ever be
        // reported. Over three frames of holding, press reads true, false, false while hold stays
        // true.
        press = !state;
        state = true;
        otherHold = false;
        otherPress = false;  // a rocked pad must not leave the other side's press standing
        otherState = false;
    };
    if (axis > 0) {
        push(plusHold, plusPress, plusState, minusHold, minusPress, minusState);
    } else if (axis < 0) {
        push(minusHold, minusPress, minusState, plusHold, plusPress, plusState);
    } else {
        // Centring the pad drops both states, which lets the next push count as a new press.
        plusHold = plusPress = plusState = false;
        minusHold = minusPress = minusState = false;
    }
}

}  // namespace

// A missing player is logged once here, and Update then returns early on every frame. Touch
// control is switched on whatever the flag held before.
void InputControl::Start() {
    FPSPlayerComponent = gameObject().GetComponent<kit::Player>();
    if (!FPSPlayerComponent) engine::Log::Error("InputControl: " + gameObject().Path() + " has no player");
    mobileControls = true;
}

// ---------------------------------------------------------------- HUD buttons

void InputControl::Fire(bool status) {
    fireHold = status;
}

void InputControl::Zoom() {
    zoomHold = !zoomHold;
}

// Update leaves this flag alone, so unlike the polled presses it stays set until the button
// reports its release.
void InputControl::Jump(bool status) {
    jumpPress = status;
}

void InputControl::Crouch() {
    crouchHold = !crouchHold;
    kit::Movement* movement = gameObject().GetComponent<kit::Movement>();
    if (!movement) {
        engine::Log::Error("InputControl.Crouch: " + gameObject().Path() + " has no movement");
        return;
    }
    // Both fields are copied from the record rather than toggled, so they agree with it after each
    // call.
    movement->crouched = crouchHold;
    movement->crouchState = crouchHold;
}

void InputControl::SwitchWeapon() {
    kit::WeaponManager* weapons = kit::WeaponManager::instance;
    if (!weapons) {
        engine::Log::Error("InputControl.SwitchWeapon: the mission has no weapon manager");
        return;
    }
    // Slots 1 and 2 step up by one; 3 and anything above it wrap to 1, and an index of 0 also
    // leads to 1.
    const int next = weapons->currentWeapon > 2 ? 1 : weapons->currentWeapon + 1;
    weapons->StartCoroutine(weapons->SelectWeapon(next, false, false));
}

void InputControl::GrenadeThrow() {
    GameManager* mission = GameManager::instance;
    if (!mission) {
        engine::Log::Error("InputControl.GrenadeThrow: no mission is running");
        return;
    }
    if (progress::Get(world().prefs(), progress::SelectedLevel) < kFirstGrenadeLevel) {
        mission->ShowGrenedeHelpTxt();
        return;
    }
    // The second press ends here, before the stock is looked at, so letting go of a readied
    // grenade never brings up the video offer.
    if (grenadeHold) {
        grenadeHold = false;
        return;
    }
    grenadeHold = true;
    kit::WeaponManager* weapons = kit::WeaponManager::instance;
    // Only the first entry of the grenade order counts as stock. A missing manager, an empty order
    // or a null entry is treated like zero ammunition: the hold is taken back and the offer shown.
    const bool none = !weapons || weapons->grenadeOrder.empty() || !weapons->grenadeOrder.front() ||
                      weapons->grenadeOrder.front()->ammo <= 0;
    if (none) {
        grenadeHold = false;
        mission->ShowWatchVideoForGrenade();
    }
}

// While touch control is on, the next full Update recomputes all three values from its own axes.
void InputControl::moveMobile(float x, float y) {
    moveX = x;
    moveY = y;
    sprintHold = y > kMobileSprintAbove;
}

void InputControl::lookMobile(float x, float y) {
    lookX = x;
    lookY = y;
}

// The factors 0.25 and 4 cancel, leaving value * |value|, which keeps the sign. At a smoothed
// frame time of 1/60 s an input of 0.5 gives 0.25 and -0.5 gives -0.25; at 1/30 s the results
// double.
float InputControl::AccelerateInput(float value) const {
    return value * 0.25f * (std::fabs(value) * 4) * world().time().smoothDeltaTime * 60;
}

// ---------------------------------------------------------------- per frame

void InputControl::Update() {
    // Clearing the fire keeps a button held during a restart from shooting on afterwards; the rest
    // of the record keeps its last values.
    if (!FPSPlayerComponent || FPSPlayerComponent->restarting) {
        fireHold = false;
        return;
    }
    const engine::Input& input = world().input();

    leftHold = input.GetButton("Left");
    rightHold = input.GetButton("Right");
    forwardHold = input.GetButton("Forward");
    backHold = input.GetButton("Back");
    // Equal flags mean neither or both directions are held, and either way the axis is 0.
    moveXButton = leftHold == rightHold ? 0.0f : (leftHold ? -1.0f : 1.0f);
    moveYButton = forwardHold == backHold ? 0.0f : (forwardHold ? 1.0f : -1.0f);

    moveInput = DeadZone({input.GetAxis("Joystick Move X"), input.GetAxis("Joystick Move Y")}, deadzone);
    lookInput = DeadZone({input.GetAxis("Joystick Look X"), input.GetAxis("Joystick Look Y")}, deadzone);

    if (mobileControls) {
        const engine::TouchControls& controls = world().touchControls();
        lookX = controls.GetAxis("Touchpad", "Horizontal") + AccelerateInput(lookInput.x);
        lookY = controls.GetAxis("Touchpad", "Vertical") + AccelerateInput(lookInput.y);
        // Touch and stick are added without a clamp, so together they can pass the sprint
        // threshold: a touch push of 0.7 plus a stick at 0.8 adds 0.64 at 60 frames per second,
        // giving 1.34.
        moveX = controls.GetAxis("Joystick", "Horizontal") + AccelerateInput(moveInput.x);
        moveY = controls.GetAxis("Joystick", "Vertical") + AccelerateInput(moveInput.y);
        sprintHold = moveY > kSprintAbove;
    }

    ReadDpad();
    ReadButtons();
}

void InputControl::ReadDpad() {
    const engine::Input& input = world().input();
    Dpad(input.GetAxis("Xbox Dpad X"), xboxDpadRightHold, xboxDpadRightPress, xbdpRstate, xboxDpadLeftHold,
         xboxDpadLeftPress, xbdpLstate);
    Dpad(input.GetAxis("Xbox Dpad Y"), xboxDpadUpHold, xboxDpadUpPress, xbdpUstate, xboxDpadDownHold,
         xboxDpadDownPress, xbdpDstate);
}

// The held fire, zoom, jump, crouch, prone, sprint and grenade states are
// the touch handlers' own and are not read here.
void InputControl::ReadButtons() {
    const engine::Input& input = world().input();
    mouseWheel = input.GetAxis("Mouse Scroll Wheel");
    firePress = input.GetButtonDown("Fire");
    zoomPress = input.GetButtonDown("Zoom");
    reloadPress = input.GetButtonDown("Reload");
    fireModePress = input.GetButtonDown("Fire Mode");
    useHold = input.GetButton("Use");
    usePress = input.GetButtonDown("Use");
    usePressUp = input.GetButtonUp("Use");
    leanLeftHold = input.GetButton("Lean Left");
    leanRightHold = input.GetButton("Lean Right");
    meleePress = input.GetButtonDown("Melee Attack");
    flashlightPress = input.GetButtonDown("Toggle Flashlight");
    holsterPress = input.GetButtonDown("Holster Weapon");
    dropPress = input.GetButtonDown("Drop Weapon");
    bulletTimePress = input.GetButtonDown("Bullet Time");
    deadzonePress = input.GetButtonDown("Toggle Deadzone Aiming");
    helpPress = input.GetButtonDown("Help");
    menuPress = input.GetButtonDown("Main Menu");
    pausePress = input.GetButtonDown("Pause");
    selectNextPress = input.GetButtonDown("Select Next Weapon");
    selectPrevPress = input.GetButtonDown("Select Previous Weapon");
    static constexpr std::string_view kSelect[] = {"Select Weapon 1", "Select Weapon 2", "Select Weapon 3",
                                                   "Select Weapon 4", "Select Weapon 5", "Select Weapon 6",
                                                   "Select Weapon 7", "Select Weapon 8", "Select Weapon 9"};
    // Paired with kSelect by index, so both lists must keep the same order and length. The table
    // holds addresses of this object's members and is therefore rebuilt on each call, while the
    // names are static.
    bool* const direct[] = {&selectWeap1Press, &selectWeap2Press, &selectWeap3Press,
                            &selectWeap4Press, &selectWeap5Press, &selectWeap6Press,
                            &selectWeap7Press, &selectWeap8Press, &selectWeap9Press};
    for (size_t n = 0; n < std::size(kSelect); ++n)
        *direct[n] = input.GetButtonDown(kSelect[n]);
    selectWeap0Press = input.GetButtonDown("Select Weapon 0");
}
