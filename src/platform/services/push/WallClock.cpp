/*
 * Tells the device's time as the run's start plus a saved forward setting plus the seconds ticked
 * so far. Only the setting is stored, so ticked time is not carried into the next run.
 */
#include "platform/services/push/WallClock.h"

#include <cmath>
#include <limits>

#include "platform/engine/Log.h"

namespace push {

namespace {

constexpr std::string_view kForwardKey = "clock_forward_seconds";

}  // namespace

DeviceClock::DeviceClock(std::chrono::sys_seconds start, prefs::Store& store)
    : start_(start), forward_(store.GetInt(kForwardKey, 0)), store_(store) {
    if (forward_.count() < 0) {
        engine::Log::Warning("push: the saved clock setting is " + std::to_string(forward_.count()) +
                             " seconds back; the clock runs true");
        forward_ = std::chrono::seconds(0);
    }
}

std::chrono::sys_seconds DeviceClock::Now() const {
    // Fractions stay in ticked_, so short frames add up; 2.9 seconds count as 2 here.
    return start_ + forward_ + std::chrono::seconds(static_cast<long long>(std::floor(ticked_)));
}

void DeviceClock::Advance(double realSeconds) {
    if (std::isfinite(realSeconds) && realSeconds > 0) ticked_ += realSeconds;
}

void DeviceClock::SetForward(std::chrono::seconds ahead) {
    // The total is stored as an int, so the sum of old and new settings must fit in 32 bits.
    const long long limit = std::numeric_limits<std::int32_t>::max();
    if (ahead.count() <= 0 || forward_.count() + ahead.count() > limit) {
        engine::Log::Error("push: the clock cannot be set " + std::to_string(ahead.count()) +
                           " seconds forward from where it is");
        return;
    }
    forward_ += ahead;
    store_.SetInt(kForwardKey, static_cast<int>(forward_.count()));
}

}  // namespace push
