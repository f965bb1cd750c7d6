/*
 * Moves the clock on, lets each network settle its due loads, advances the overlay and only then
 * delivers, so events posted along the way go out in the same tick.
 */
#include "platform/services/ads/SimulatedAdNetworks.h"

#include <cmath>

#include "platform/engine/Log.h"

namespace ads {

SimulatedAdNetworks::SimulatedAdNetworks(engine::World& world)
    : simulation_(world), admob_(simulation_), unity_(simulation_), ironSource_(simulation_) {}

void SimulatedAdNetworks::Tick(double realSeconds) {
    // NaN slips past the below-zero test, hence the separate isfinite.
    if (!std::isfinite(realSeconds) || realSeconds < 0) {
        engine::Log::Error("advertisement networks: a tick of " + std::to_string(realSeconds) +
                           " seconds is ignored");
        return;
    }
    simulation_.AdvanceClock(realSeconds);
    for (SimulatedNetwork* network : networks())
        network->Advance();
    simulation_.overlay().Advance(simulation_.now());
    simulation_.Deliver();
}

}  // namespace ads
