#include "mission/Timer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"

namespace {

constexpr double kShowInterval = 0.2;  // seconds between refreshes of the text
constexpr float kLastSecond = 59;      // a minute never shows 60 seconds

// "2:05": the seconds are rounded half away from zero, the minutes are whole already.
std::string Clock(float minutes, float seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ld:%02ld", std::lround(minutes), std::lround(seconds));
    return buffer;
}

}  // namespace

void Timer::startTimer(float from) {
    if (!std::isfinite(from)) {
        engine::Log::Error("Timer.startTimer: " + std::to_string(from) +
                           " is not a time; the timer stays as it is");
        return;
    }
    if (!text) engine::Log::Error("Timer: " + gameObject().Path() + " has no text to show the time in");
    stop = false;
    timeLeft = from;
    Tick();
    StopCoroutine("ShowTime");
    StartCoroutine("ShowTime", ShowTime());
}

void Timer::Update() {
    if (!stop) Tick();
}

void Timer::Tick() {
    timeLeft -= world().time().deltaTime;
    minutes = std::floor(timeLeft / 60);
    seconds = std::min(std::fmod(timeLeft, 60.0f), kLastSecond);
    if (minutes < 0) {
        stop = true;
        minutes = 0;
        seconds = 0;
    }
}

// Ends once the countdown stops, without a last refresh: the text written
// last, at most one interval before the end, stays.
engine::Routine Timer::ShowTime() {
    while (!stop) {
        if (text) text->text = Clock(minutes, seconds);
        co_await engine::WaitForSeconds(kShowInterval);
    }
}
