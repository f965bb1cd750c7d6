#include <benchmark/benchmark.h>

#include "platform/engine/World.h"
#include "platform/prefs/Store.h"

namespace {

// The cheapest useful behaviour: a little movement each frame.
struct Drifter : engine::Component {
    void Update() override { transform().localPosition.x += world().time().deltaTime; }
};

void BM_FrameOf1000Objects(benchmark::State& state) {
    prefs::MemoryStore store;
    engine::ScriptedApplication app;
    engine::World world(store, app);
    for (int i = 0; i < 1000; ++i) world.CreateObject("Object" + std::to_string(i)).AddComponent<Drifter>();
    world.Step(1.0f / 60);
    for (auto _ : state) world.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameOf1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
