#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace desktop {

// The window's frame times, kept apart by what a frame showed: the steady
// frames of a screen, and the frames with a pop-up's layer over the screen.
// The first frame (the one that waits for the driver's start) is counted
// apart from the worst, which is of the frames after it.
class FrameTimes {
public:
    struct Summary {
        size_t frames = 0;
        double median = 0;  // milliseconds; 0 without frames
        double worst = 0;   // milliseconds
    };

    void Add(double milliseconds, bool popUp);

    size_t frames() const { return steady_.size() + popUp_.size(); }
    Summary steady() const { return Summarise(steady_); }
    Summary popUp() const { return Summarise(popUp_); }
    Summary all() const;
    double worstAfterFirst() const { return worstAfterFirst_; }
    size_t longerThan(double milliseconds) const;  // frames after the first
    // "steady frames 620, median 4.61 ms, worst 7.02 ms; pop-up frames ...;
    // worst after the first 12.3 ms, 0 over 33 ms; all frames median 4.80 ms"
    std::string Line() const;

    static constexpr double kHitch = 33;  // milliseconds: two frames of a 60-a-second display, missed

private:
    static Summary Summarise(std::vector<float> times);

    std::vector<float> steady_, popUp_;
    std::vector<float> afterFirst_;
    double worstAfterFirst_ = 0;
};

}  // namespace desktop
