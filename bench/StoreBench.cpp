#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine/Log.h"
#include "platform/prefs/SqliteStore.h"

namespace {

namespace fs = std::filesystem;

// A store in a folder of its own, removed with it.
class ScratchStore {
public:
    ScratchStore() {
        std::string pattern = (fs::temp_directory_path() / "commando-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a folder from " + pattern);
        dir_ = pattern;
        engine::Log::SetStderrEnabled(false);
        store_ = prefs::SqliteStore::Open(dir_);
        engine::Log::SetStderrEnabled(true);
    }
    ~ScratchStore() {
        store_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    prefs::Store& store() { return *store_; }

private:
    fs::path dir_;
    std::unique_ptr<prefs::Store> store_;
};

// Each write changes the row, so every iteration is a real save on disk.
void BM_StoreDurableWrite(benchmark::State& state) {
    ScratchStore scratch;
    int value = 0;
    for (auto _ : state) scratch.store().SetInt("TotalMoney", value ^= 1);
}
BENCHMARK(BM_StoreDurableWrite)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StoreRead(benchmark::State& state) {
    ScratchStore scratch;
    for (int i = 0; i < 64; ++i) scratch.store().SetInt("Key" + std::to_string(i), i);
    scratch.store().SetInt("TotalMoney", 1234);
    for (auto _ : state) benchmark::DoNotOptimize(scratch.store().GetInt("TotalMoney"));
}
BENCHMARK(BM_StoreRead)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
