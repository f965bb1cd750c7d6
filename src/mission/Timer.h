#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace engine {
class Text;
}

// A countdown on game time, shown as minutes and seconds (2:05).
class Timer : public engine::Component {
public:
    float timeLeft = 0;            // seconds
    bool stop = true;              // not counting; set again when the time runs out
    float minutes = 0;             // whole minutes left
    float seconds = 0;             // seconds past the minutes, at most 59
    engine::Text* text = nullptr;  // where the time is shown; set by the scene

    // Counts down from `from` seconds; the display shows the time at once. Bound by the scene.
    void startTimer(float from);

protected:
    void Update() override;

private:
    void Tick();  // one frame of the countdown
    engine::Routine ShowTime();
};
