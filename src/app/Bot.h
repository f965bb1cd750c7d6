#pragma once

#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/World.h"

namespace engine {
class Button;
}

namespace kit {
class EnemyBrain;
class Weapon;
}  // namespace kit

// Plays the running mission the way a player would, through the player's own
// input: it looks with the touchpad, walks with the joystick and shoots, throws
// and answers the tutorial with the HUD's buttons. The headless driver ticks it
// before every frame while it is on; it is what lets a script win a mission.
//
// It fights with whatever weapon it holds: out of the enemies' reach when the
// weapon outranges them, backing away from whoever comes close, at the head
// when the weapon is precise enough, and up close when it is not. It walks to
// the ammunition station when its magazines run low, and on a cell mission it
// starts the charge, fights while the cell charges and collects it once charged.
class Bot {
public:
    // Decides this frame's input. Call between frames.
    void Tick(engine::World& world);
    // Lets go of everything it holds: the fire button and the controls.
    void Release(engine::World& world);

private:
    // What it knows of one enemy this frame.
    struct Sighting {
        kit::EnemyBrain* enemy = nullptr;
        engine::Vec3 position;
        float distance = 0;     // metres from the player
        bool clear = false;     // a shot from the eye reaches it
        engine::Vec3 aimPoint;  // where on it to aim
    };

    void AnswerPanels(engine::World& world);
    void Fight(engine::World& world);
    // The world-space way to walk, flat; zero to stand. `full` asks for full speed.
    engine::Vec3 Way(engine::World& world, const kit::Weapon* held, const Sighting* target, bool& full);
    void Walk(engine::World& world, engine::Vec3 way, bool full);
    void Look(engine::World& world, engine::Vec3 at, float& yawError, float& pitchError);
    void Shoot(engine::World& world, const kit::Weapon* held, const Sighting* target, float yawError,
               float pitchError);
    void Throw(engine::World& world, const Sighting* target, float yawError);
    bool Hold(engine::World& world, const char* path, bool down);  // a HUD button held or let go
    bool Tap(engine::World& world, const char* path);              // a whole press

    std::vector<Sighting> seen_;  // this frame's enemies
    bool firing_ = false;
    bool touching_ = false;      // a finger of the tutorial is down
    engine::Vec3 lastPosition_;  // to notice being stuck against cover
    double stuckSince_ = -1;     // game time the player stopped making way
    double strafeUntil_ = -1;    // game time until which it sidesteps
    float strafeSide_ = 1;
    double nextGrenade_ = 0;  // game time of the next grenade it may throw
    int grenadeStep_ = 0;     // 1: a grenade is readied, throw next frame
};
