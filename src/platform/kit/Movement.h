#pragma once

#include "platform/engine/Component.h"

namespace kit {

class CharacterController;
class InputRecord;
class Player;

// Walking, sprinting, crouching and jumping of the player under gravity, and
// turning with the look input. Reads the InputRecord on its object; moves the
// CharacterController on each physics step. Input moves the body only while
// the player has more than 1 hit point and the mission has not let it die;
// the view stops turning once the mission has let a downed player die.
class Movement : public engine::Component {
public:
    float walkSpeed = 4;  // metres per second
    float sprintSpeed = 7;
    float crouchSpeed = 2;
    float jumpSpeed = 4.5f;        // upward speed at take-off
    float lookSpeed = 120;         // degrees per second at full look input
    float maxPitch = 80;           // degrees up or down
    bool crouched = false;         // asked to crouch; set by the crouch handler
    bool crouchState = false;      // the body is lowered (follows `crouched` each step): crouch speed
    float inputX = 0, inputY = 0;  // movement input applied this step, -1..1
    bool canRun = true;            // sprinting allowed
    bool sprintActive = false;     // sprinting this step
    engine::Transform* cameraPivot = nullptr;  // pitches with the look input; set by the scene

    // The walk as the head feels it, counted on each physics step.
    float walked = 0;       // metres the feet have carried the body over the ground
    float groundSpeed = 0;  // metres per second over the ground in the last step; 0 in the air

    float pitch() const { return pitch_; }
    float verticalSpeed() const { return verticalSpeed_; }

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    bool CanMove() const;

    CharacterController* controller_ = nullptr;
    InputRecord* input_ = nullptr;
    Player* player_ = nullptr;
    float pitch_ = 0;
    float verticalSpeed_ = 0;
    bool jumpQueued_ = false;
};

}  // namespace kit
