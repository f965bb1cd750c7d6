/*
 * Gathers frame durations in milliseconds and sums them up as a count, a median and a worst,
 * printed as one line. A frame goes into the steady or the pop-up list, and into a further list as
 * well unless it was the very first.
 */
#include "platform/desktop/FrameTimes.h"

#include <algorithm>
#include <cstdio>

namespace desktop {

void FrameTimes::Add(double milliseconds, bool popUp) {
    // Asked before the push below, so the first frame of either kind stays out.
    if (frames() > 0) {
        afterFirst_.push_back(static_cast<float>(milliseconds));
        worstAfterFirst_ = std::max(worstAfterFirst_, milliseconds);
    }
    (popUp ? popUp_ : steady_).push_back(static_cast<float>(milliseconds));
}

size_t FrameTimes::longerThan(double milliseconds) const {
    return static_cast<size_t>(std::count_if(afterFirst_.begin(), afterFirst_.end(),
                                             [milliseconds](float t) { return t > milliseconds; }));
}

FrameTimes::Summary FrameTimes::all() const {
    std::vector<float> times = steady_;
    times.insert(times.end(), popUp_.begin(), popUp_.end());
    return Summarise(std::move(times));
}

FrameTimes::Summary FrameTimes::Summarise(std::vector<float> times) {
    Summary summary;
    summary.frames = times.size();
    if (times.empty()) return summary;
    const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
    // Puts just the middle element in its sorted place, with nothing larger before it. For an even
    // count the lower middle is then the largest of that front part: 4, 5, 7, 9 gives (7 + 5) / 2
    // = 6.
    std::nth_element(times.begin(), middle, times.end());
    summary.median = *middle;
    if (times.size() % 2 == 0) summary.median = (*middle + *std::max_element(times.begin(), middle)) / 2;
    summary.worst = *std::max_element(times.begin(), times.end());
    return summary;
}

std::string FrameTimes::Line() const {
    const Summary s = steady(), p = popUp();
    char line[256];
    std::snprintf(
        line, sizeof line,
        "steady frames %zu, median %.2f ms, worst %.2f ms; pop-up frames %zu, median %.2f ms, worst "
        "%.2f ms; worst after the first %.2f ms, %zu over %.0f ms; all frames median %.2f ms",
        s.frames, s.median, s.worst, p.frames, p.median, p.worst, worstAfterFirst_, longerThan(kHitch),
        kHitch, all().median);
    return line;
}

}  // namespace desktop
