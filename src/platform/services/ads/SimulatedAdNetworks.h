#pragma once

#include <vector>

#include "platform/engine/World.h"
#include "platform/services/ads/AdSimulation.h"
#include "platform/services/ads/SimulatedAdMob.h"
#include "platform/services/ads/SimulatedIronSource.h"
#include "platform/services/ads/SimulatedUnityAds.h"

namespace ads {

// The three advertisement networks of the game, simulated over one world: they
// load with a latency, fill or not, and play their advertisements on the
// overlay. Their events reach the game on the main thread, from Tick only.
//
// Tick is the simulation's only clock. The front end calls it once a frame
// with the real frame time, before the world's step, also while an
// advertisement has the world suspended: a suspended world runs no frames, so
// the advertisement has to be driven from outside it. Ticking first puts an
// advertisement on screen before another frame of the game runs, and hands
// the game its events before the frame that reacts to them. It may outlive the world (the world's components
// hold its clients until they are gone), but is not ticked after it.
class SimulatedAdNetworks {
public:
    explicit SimulatedAdNetworks(engine::World& world);

    // The clients, as the game reaches them.
    AdMobClient& admob() { return admob_; }
    UnityAdsClient& unity() { return unity_; }
    IronSourceClient& ironSource() { return ironSource_; }

    // The networks with their knobs, for the knob registry.
    std::vector<SimulatedNetwork*> networks() { return {&admob_, &unity_, &ironSource_}; }

    // Per frame, at any time scale and while the world is suspended: loads
    // that are due, the advertisement on screen, then every event queued.
    void Tick(double realSeconds);

private:
    AdSimulation simulation_;
    SimulatedAdMob admob_;
    SimulatedUnityAds unity_;
    SimulatedIronSource ironSource_;
};

}  // namespace ads
