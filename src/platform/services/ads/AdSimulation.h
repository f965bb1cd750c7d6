#pragma once

#include <functional>
#include <vector>

#include "platform/engine/World.h"
#include "platform/services/ads/AdOverlay.h"

namespace ads {

// What the simulated networks share: one clock of real seconds, one queue of
// events for the main thread and the one screen advertisements play on.
// Nothing here reads a system clock; time moves only by AdvanceClock.
class AdSimulation {
public:
    explicit AdSimulation(engine::World& world);

    double now() const { return now_; }  // real seconds given so far
    bool online() const;                 // the device reaches the internet
    AdOverlay& overlay() { return overlay_; }

    // Queues an event; it runs at the next Deliver, after those queued before it.
    void Post(std::function<void()> event);

    // Per tick.
    void AdvanceClock(double realSeconds);
    // Runs what was queued before this call; what those events queue waits
    // for the next tick, so a handler never runs inside another's call.
    void Deliver();

private:
    engine::Application& device_;
    AdOverlay overlay_;
    double now_ = 0;
    std::vector<std::function<void()>> queue_;
};

}  // namespace ads
