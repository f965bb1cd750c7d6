#pragma once

#include <array>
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
        float distance = 0;  // metres from the player
        // Of an enemy looked at, as the one target or a candidate for it:
        bool clear = false;     // a shot from the eye reaches it
        engine::Vec3 aimPoint;  // where on it to aim
        float aimRadius = 0;    // of the zone there
    };

    // The mission's panels that it answers, each a child of the mission's canvas.
    enum Panel {
        kHelp1,
        kHelp2,
        kHelp3,
        kHelp4,
        kLevelHelp,
        kGrenadeOffer,
        kCellActivator,
        kCellCollector,
        kPanels
    };

    void AnswerPanels(engine::World& world);
    // Each canvas's first child of each panel's name that is not being
    // destroyed, as a lookup by path finds it, in one walk over its children.
    void FindPanels(engine::World& world);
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

    std::vector<Sighting> seen_;                                          // this frame's enemies
    std::vector<engine::GameObject*> canvases_;                           // this frame's mission canvases
    std::vector<std::array<const engine::GameObject*, kPanels>> panels_;  // each canvas's, by Panel
    bool firing_ = false;
    bool touching_ = false;      // a finger of the tutorial is down
    engine::Vec3 lastPosition_;  // to notice being stuck against cover
    double stuckSince_ = -1;     // game time the player stopped making way
    double strafeUntil_ = -1;    // game time until which it sidesteps
    float strafeSide_ = 1;
    double nextGrenade_ = 0;  // game time of the next grenade it may throw
    int grenadeStep_ = 0;     // 1: a grenade is readied, throw next frame
};
