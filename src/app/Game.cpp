#include "app/Game.h"

Game::Game(std::unique_ptr<prefs::Store> store, std::unique_ptr<engine::Application> application)
    : store_(std::move(store)),
      application_(std::move(application)),
      world_(std::make_unique<engine::World>(*store_, *application_)) {
    adNetworks_ = std::make_unique<ads::SimulatedAdNetworks>(*world_);
    for (ads::SimulatedNetwork* network : adNetworks_->networks()) {
        knobs_.Register(network->service(), [network](std::string_view knob, std::string_view value) {
            return network->SetKnob(knob, value);
        });
    }
    RegisterScenes(*world_, Content());
}

const GameContent& Game::Content() {
    static const GameContent content = LoadContent(COMMANDO_ASSETS_DIR);
    return content;
}

Game::~Game() = default;

void Game::Start() {
    if (world_->HasScene(0)) world_->LoadScene(0);
}

void Game::Frame(float realSeconds) {
    adNetworks_->Tick(realSeconds);
    world_->Step(realSeconds);
}
