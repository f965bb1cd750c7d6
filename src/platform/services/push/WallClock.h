#pragma once

#include <chrono>

#include "platform/prefs/Store.h"

namespace push {

// The device's date and time, in UTC: the one clock that follows the calendar
// rather than the frames, because notifications are planned in dates. The
// game reads it through here, never from the system, so tests and scripts
// can move it.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::chrono::sys_seconds Now() const = 0;
};

// The simulated device's clock: the date the run began at, moved on by the
// real time it is ticked with, plus however far the device's owner has set it
// forward. That setting is the device's, so it is kept in the service's store
// and holds for later runs on this installation.
class DeviceClock final : public WallClock {
public:
    DeviceClock(std::chrono::sys_seconds start, prefs::Store& store);

    std::chrono::sys_seconds Now() const override;

    // The calendar when the run began; set again before the first tick, it
    // replays a recorded run on the day it was played.
    std::chrono::sys_seconds start() const { return start_; }
    void StartAt(std::chrono::sys_seconds start) { start_ = start; }
    void Advance(double realSeconds);             // per tick
    void SetForward(std::chrono::seconds ahead);  // further forward by `ahead`, for good

private:
    std::chrono::sys_seconds start_;  // when the run began
    double ticked_ = 0;               // real seconds since then
    std::chrono::seconds forward_;    // set ahead by the owner, over every run
    prefs::Store& store_;
};

}  // namespace push
