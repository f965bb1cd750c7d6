#include <benchmark/benchmark.h>

#include "app/Game.h"
#include "platform/engine/Log.h"
#include "platform/kit/Enemy.h"
#include "platform/kit/Player.h"
#include "progress/Keys.h"

namespace {

// One frame of the largest mission with every enemy alive and hunting: the
// game logic of a frame, without drawing.
void BM_MissionFrameLargestMission(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    const auto& missions = Game::Content().missions.missions;
    size_t largest = 0;
    for (size_t i = 0; i < missions.size(); ++i) {
        if (missions[i].enemies.size() > missions[largest].enemies.size()) largest = i;
    }
    auto store = std::make_unique<prefs::MemoryStore>();
    progress::Set(*store, progress::SelectedLevel, static_cast<int>(largest) + 1);
    for (const progress::IntKey& key : {progress::SelWeapon1, progress::SelWeapon2, progress::SelWeapon3}) {
        progress::Set(*store, key, 1);
    }
    Game game(std::move(store), std::make_unique<engine::ScriptedApplication>());
    game.world().LoadScene("Theme1");
    for (int i = 0; i < 10; ++i) game.Frame(1.0f / 60);
    for (kit::EnemyBrain* npc : kit::NpcRegistry::instance->npcs) npc->huntPlayer = true;
    // Keep the player standing: the enemies hunt, turn, walk and attack, but
    // the mission must not end while it is measured.
    kit::Player::instance->maximumHitPoints = kit::Player::instance->hitPoints = 1e9f;
    for (auto _ : state) game.Frame(1.0f / 60);
    state.counters["enemies"] = static_cast<double>(kit::NpcRegistry::instance->npcs.size());
    engine::Log::SetStderrEnabled(true);
}
BENCHMARK(BM_MissionFrameLargestMission)->Unit(benchmark::kMicrosecond);

}  // namespace
