#pragma once

#include <algorithm>
#include <optional>

namespace ads {

// A moment on the simulation's real-time clock: when a load ends, when an
// advertisement has run its time.
class Deadline {
public:
    void Set(double now, double seconds) { at_ = now + seconds; }
    void Clear() { at_.reset(); }
    bool pending() const { return at_.has_value(); }

    // Frame times are floats: thirty seconds of them may fall short by a hair.
    bool Reached(double now) const { return at_ && now + kSlack >= *at_; }
    double Remaining(double now) const { return at_ ? std::max(0.0, *at_ - now) : 0; }
    // True once, at the first call at or after the moment; then it is cleared.
    bool Pass(double now) {
        if (!Reached(now)) return false;
        at_.reset();
        return true;
    }

    static constexpr double kSlack = 1e-6;  // seconds

private:
    std::optional<double> at_;
};

}  // namespace ads
