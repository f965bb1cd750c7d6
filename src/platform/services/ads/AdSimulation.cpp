/*
 * Keeps the simulated clock and runs posted events in batches, in the order they were queued.
 */
#include "platform/services/ads/AdSimulation.h"

namespace ads {

AdSimulation::AdSimulation(engine::World& world) : device_(world.application()), overlay_(world) {}

bool AdSimulation::online() const {
    return device_.internetReachability() != engine::NetworkReachability::NotReachable;
}

void AdSimulation::Post(std::function<void()> event) {
    queue_.push_back(std::move(event));
}

void AdSimulation::AdvanceClock(double realSeconds) {
    now_ += realSeconds;
}

void AdSimulation::Deliver() {
    std::vector<std::function<void()>> due;
    // Leaves queue_ empty before the first event runs, so a Post from inside an event does not
    // disturb the loop.
    due.swap(queue_);
    for (auto& event : due)
        event();
}

}  // namespace ads
