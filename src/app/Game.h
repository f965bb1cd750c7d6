#pragma once

#include <memory>

#include "app/ServiceKnobs.h"
#include "platform/engine/Application.h"
#include "platform/engine/World.h"
#include "platform/prefs/Store.h"
#include "platform/services/ads/SimulatedAdNetworks.h"
#include "scenes/Scenes.h"

// The composition root of one run: the saved store, the device services and
// the world with every scene of the game registered.
class Game {
public:
    Game(std::unique_ptr<prefs::Store> store, std::unique_ptr<engine::Application> application);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    engine::World& world() { return *world_; }
    prefs::Store& store() { return *store_; }
    engine::Application& application() { return *application_; }
    ServiceKnobs& knobs() { return knobs_; }
    ads::SimulatedAdNetworks& adNetworks() { return *adNetworks_; }

    // The game's content, read and checked from assets/ the first time it is
    // asked for; throws ContentError when a file is bad. Shared by every run.
    static const GameContent& Content();

    // Opens the start-up scene (build position 0) when the game has one.
    void Start();
    // One frame of `realSeconds`: the simulated services first (they run on
    // real time, also while an advertisement keeps the world suspended), so
    // that their events reach the game before the frame that reacts to them,
    // then the world.
    void Frame(float realSeconds);

private:
    ServiceKnobs knobs_;  // first in, last out: services reach it until they are gone
    std::unique_ptr<prefs::Store> store_;
    std::unique_ptr<engine::Application> application_;
    std::unique_ptr<ads::SimulatedAdNetworks>
        adNetworks_;  // outlives the world, whose components hold its clients
    std::unique_ptr<engine::World> world_;
};
