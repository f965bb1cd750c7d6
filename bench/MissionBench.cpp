#include <benchmark/benchmark.h>

#include <cmath>

#include "app/Game.h"
#include "platform/engine/Log.h"
#include "platform/kit/Enemy.h"
#include "platform/kit/Player.h"
#include "progress/Keys.h"
#include "scenes/MissionScene.h"

namespace {

size_t LargestMission(const MissionContent& content) {
    size_t largest = 0;
    for (size_t i = 0; i < content.missions.size(); ++i) {
        if (content.missions[i].enemies.size() > content.missions[largest].enemies.size()) largest = i;
    }
    return largest;
}

// The missions with the largest one holding `enemies` enemies of its own kinds,
// in rows across its base.
MissionContent Crowded(const MissionContent& content, size_t enemies) {
    MissionContent crowded = content;
    MissionSpec& mission = crowded.missions[LargestMission(content)];
    const std::vector<EnemyPlacement> own = mission.enemies;
    mission.enemies.clear();
    const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(enemies))));
    const float spacing = 1.8f * mission.arena / static_cast<float>(perRow);
    for (size_t i = 0; i < enemies; ++i) {
        EnemyPlacement placement = own[i % own.size()];
        const int row = static_cast<int>(i) / perRow, column = static_cast<int>(i) % perRow;
        placement.position = {-0.9f * mission.arena + spacing * (static_cast<float>(column) + 0.5f), 0,
                              -0.9f * mission.arena + spacing * (static_cast<float>(row) + 0.5f)};
        mission.enemies.push_back(placement);
    }
    return crowded;
}

// One frame of the largest mission with every enemy alive and hunting: the
// game logic of a frame, without drawing. With an argument above 0 the mission
// holds that many enemies instead of its own.
void BM_MissionFrameLargestMission(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    const GameContent& content = Game::Content();
    const size_t largest = LargestMission(content.missions);
    const auto enemies = static_cast<size_t>(state.range(0));
    const MissionContent missions = enemies > 0 ? Crowded(content.missions, enemies) : content.missions;
    auto store = std::make_unique<prefs::MemoryStore>();
    progress::Set(*store, progress::SelectedLevel, static_cast<int>(largest) + 1);
    for (const progress::IntKey& key : {progress::SelWeapon1, progress::SelWeapon2, progress::SelWeapon3}) {
        progress::Set(*store, key, 1);
    }
    Game game(std::move(store), std::make_unique<engine::ScriptedApplication>());
    game.world().RegisterScene("BenchMission", 100, [&](engine::World& world) {
        BuildMissionScene(world, content.weapons, missions, content.levels, ThemeOf(1), &content.rigs.Get());
    });
    game.world().LoadScene("BenchMission");
    game.Frame(1.0f / 60);
    // Keep the player standing: the enemies hunt, turn, walk and attack, but
    // the mission must not end while it is measured.
    kit::Player::instance->maximumHitPoints = kit::Player::instance->hitPoints = 1e9f;
    for (int i = 0; i < 9; ++i)
        game.Frame(1.0f / 60);
    for (kit::EnemyBrain* npc : kit::NpcRegistry::instance->npcs)
        npc->huntPlayer = true;
    const auto npcs = static_cast<double>(kit::NpcRegistry::instance->npcs.size());
    for (auto _ : state)
        game.Frame(1.0f / 60);
    if (game.world().activeScene().name() != "BenchMission") {
        state.SkipWithError(("the mission ended in " + game.world().activeScene().name()).c_str());
    }
    state.counters["enemies"] = npcs;
    engine::Log::SetStderrEnabled(true);
}
BENCHMARK(BM_MissionFrameLargestMission)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
