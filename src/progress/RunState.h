#pragma once

#include <functional>
#include <string>

namespace engine {
class World;
}

namespace progress {

// What the results screen needs of a finished mission, kept after its scene is gone.
struct MissionResult {
    int level = 0;          // mission number
    int enemiesKilled = 0;  // kills counted toward the target
    int headShots = 0;      // hits on head zones
};

// What one run of the game keeps without saving it. On a phone every launch
// is a new process, so each run starts from these values: the state lives on
// a surviving object of the run's world, made the first time it is asked
// for, and it goes with that world.
struct RunState {
    bool SoundOn = true;               // the settings panel's sound switch
    std::string LevelToLoad = "Menu";  // the loading screen's next scene; the menu until a mission is chosen
    MissionResult lastMission;         // the counters of the mission that ran last
    std::function<void()> ShowFpsCounterAsSaved;  // set by the counter kept, called after the setting changes
};

// The state of the run that `world` plays.
RunState& Run(engine::World& world);

}  // namespace progress
