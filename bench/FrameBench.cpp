#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/World.h"
#include "platform/prefs/Store.h"

namespace {

constexpr int kObjects = 1000;

// The cheapest useful behaviour: a little movement each frame.
struct Drifter : engine::Component {
    void Update() override {
        engine::Vec3 at = transform().localPosition();
        at.x += world().time().deltaTime;
        transform().SetLocalPosition(at);
    }
};

void BM_FrameOf1000Objects(benchmark::State& state) {
    prefs::MemoryStore store;
    engine::ScriptedApplication app;
    engine::World world(store, app);
    for (int i = 0; i < kObjects; ++i)
        world.CreateObject("Object" + std::to_string(i)).AddComponent<Drifter>();
    world.Step(1.0f / 60);
    for (auto _ : state)
        world.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FrameOf1000Objects)->Unit(benchmark::kMicrosecond);

// The reference for the engine's cost per object: the same movement through a
// plain loop of virtual calls, each object reaching its position and the clock
// through pointers, as a component reaches its transform and its world.
struct PlainBehaviour {
    virtual ~PlainBehaviour() = default;
    virtual void Update() = 0;
};

struct PlainDrifter : PlainBehaviour {
    PlainDrifter(engine::Vec3& position, const float& deltaTime) : position(position), deltaTime(deltaTime) {}
    void Update() override { position.x += deltaTime; }
    engine::Vec3& position;
    const float& deltaTime;
};

void BM_PlainLoopOf1000VirtualCalls(benchmark::State& state) {
    float deltaTime = 1.0f / 60;
    std::vector<std::unique_ptr<engine::Vec3>> positions;
    std::vector<std::unique_ptr<PlainBehaviour>> behaviours;
    for (int i = 0; i < kObjects; ++i) {
        positions.push_back(std::make_unique<engine::Vec3>());
        behaviours.push_back(std::make_unique<PlainDrifter>(*positions.back(), deltaTime));
    }
    for (auto _ : state) {
        for (auto& b : behaviours)
            b->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_PlainLoopOf1000VirtualCalls)->Unit(benchmark::kMicrosecond);

}  // namespace
