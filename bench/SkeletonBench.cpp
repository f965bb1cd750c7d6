#include <benchmark/benchmark.h>

#include <vector>

#include "platform/kit/Skeleton.h"
#include "scenes/RigContent.h"

namespace {

constexpr int kEnemies = 1000;

const Rig& Trooper() {
    static const RigContent rigs =
        LoadRigs(std::filesystem::path(COMMANDO_ASSETS_DIR) / "models" / "rigs.toml");
    return rigs.at("trooper");
}

// What keeping every enemy's animation as game state costs a frame: each
// advances its clip, and one in ten cross-fades to another.
void BM_AdvanceAnimationsOf1000Enemies(benchmark::State& state) {
    const Rig& rig = Trooper();
    std::vector<kit::Animator> animators(kEnemies, kit::Animator(rig.skeleton, rig.clips));
    for (kit::Animator& a : animators)
        a.Play("walk", 0);
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < kEnemies; ++i) {
            if ((i + frame) % 600 == 0) animators[i].Play(frame % 1200 < 600 ? "run" : "walk", 0.2f);
            animators[i].Advance(1.0f / 60);
        }
        ++frame;
        benchmark::DoNotOptimize(animators.data());
    }
    state.SetItemsProcessed(state.iterations() * kEnemies);
}
BENCHMARK(BM_AdvanceAnimationsOf1000Enemies)->Unit(benchmark::kMicrosecond);

// Where one enemy's bones are, in the middle of a cross-fade: what a shot
// that comes near an enemy asks for.
void BM_PoseOneEnemyMidFade(benchmark::State& state) {
    const Rig& rig = Trooper();
    kit::Animator animator(rig.skeleton, rig.clips);
    animator.Play("walk", 0);
    animator.Advance(0.3f);
    animator.Play("run", 1e6f);  // a fade that lasts the whole measurement
    for (auto _ : state) {
        animator.Advance(1.0f / 600);
        benchmark::DoNotOptimize(animator.bonePositions().data());
    }
}
BENCHMARK(BM_PoseOneEnemyMidFade)->Unit(benchmark::kNanosecond);

}  // namespace
