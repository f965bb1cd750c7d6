#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/World.h"

namespace engine {
class Button;
}

// Plays the running mission the way a player would, through the player's own
// input: it looks with the touchpad, walks with the joystick and shoots, throws
// and answers the tutorial with the HUD's buttons. The headless driver ticks it
// before every frame while it is on; it is what lets a script win a mission.
class Bot {
public:
    // Decides this frame's input. Call between frames.
    void Tick(engine::World& world);
    // Lets go of everything it holds: the fire button and the controls.
    void Release(engine::World& world);

private:
    void AnswerPanels(engine::World& world);
    void Fight(engine::World& world);
    bool Hold(engine::World& world, const char* path, bool down);  // a HUD button held or let go
    bool Tap(engine::World& world, const char* path);              // a whole press

    bool firing_ = false;
    bool touching_ = false;      // a finger of the tutorial is down
    engine::Vec3 lastPosition_;  // to notice being stuck against cover
    double stuckSince_ = -1;     // game time the player stopped making way
    double strafeUntil_ = -1;    // game time until which it sidesteps
    float strafeSide_ = 1;
    double nextGrenade_ = 0;     // game time of the next grenade it may throw
    int grenadeStep_ = 0;        // 1: a grenade is readied, throw next frame
};
