#include "app/Game.h"

Game::Game(std::unique_ptr<prefs::Store> store, std::unique_ptr<engine::Application> application)
    : store_(std::move(store)),
      application_(std::move(application)),
      world_(std::make_unique<engine::World>(*store_, *application_)) {}

Game::~Game() = default;

void Game::Start() {
    if (world_->HasScene(0)) world_->LoadScene(0);
}
