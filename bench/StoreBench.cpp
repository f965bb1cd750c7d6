#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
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
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
    std::unique_ptr<prefs::Store> store_;
};

// Each write changes the row, so every iteration is a real save on disk.
void BM_StoreDurableWrite(benchmark::State& state) {
    ScratchStore scratch;
    int value = 0;
    for (auto _ : state)
        scratch.store().SetInt("TotalMoney", value ^= 1);
}
BENCHMARK(BM_StoreDurableWrite)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// What a save costs without a database: the whole file of keys written again
// and flushed to the disk. Answers the seconds it took.
double RewriteWithFsync(const fs::path& file, const std::string& text) {
    const auto start = std::chrono::steady_clock::now();
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
        fsync(fd) != 0) {
        throw std::runtime_error("cannot rewrite " + file.string());
    }
    close(fd);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One write to a store of 16 keys, timed beside the reference rewrite of a
// file of the same 16 keys, the two taking turns so that the disk's moods
// fall on both. "rewrite_us" is the reference's mean; "x_faster" how many
// times faster the store's write is.
void BM_StoreWriteBesideFileRewrite(benchmark::State& state) {
    ScratchStore scratch;
    constexpr int kKeys = 16;
    std::string text;
    for (int i = 0; i < kKeys; ++i) {
        scratch.store().SetInt("Key" + std::to_string(i), 1000 + i);
        text += "Key" + std::to_string(i) + "=" + std::to_string(1000 + i) + "\n";
    }
    const fs::path reference = scratch.dir() / "reference.txt";
    double storeSeconds = 0;
    double rewriteSeconds = 0;
    int value = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scratch.store().SetInt("Key0", value ^= 1);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        storeSeconds += seconds;
        rewriteSeconds += RewriteWithFsync(reference, text);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["rewrite_us"] = rewriteSeconds / n * 1e6;
    state.counters["x_faster"] = storeSeconds > 0 ? rewriteSeconds / storeSeconds : 0;
}
BENCHMARK(BM_StoreWriteBesideFileRewrite)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_StoreRead(benchmark::State& state) {
    ScratchStore scratch;
    for (int i = 0; i < 64; ++i)
        scratch.store().SetInt("Key" + std::to_string(i), i);
    scratch.store().SetInt("TotalMoney", 1234);
    for (auto _ : state)
        benchmark::DoNotOptimize(scratch.store().GetInt("TotalMoney"));
}
BENCHMARK(BM_StoreRead)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
