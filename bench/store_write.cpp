// Cost of saving: preference writes committed to a SQLite file (with the background
// checkpoints the game runs), one enciphering, and a coin change with its write-through.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Settings.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/SqlitePrefStore.h"
#include "game/state/EncryptCode.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct TempDir {
    fs::path path = fs::temp_directory_path() / fmt::format("ramparts-bench-{}", ::getpid());
    TempDir() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

struct Figures {
    double median, p99, max;
};

Figures Summarise(std::vector<double> us) {
    std::sort(us.begin(), us.end());
    const auto at = [&](double q) {
        return us[std::min(us.size() - 1, size_t(q * double(us.size())))];
    };
    return {at(0.5), at(0.99), us.back()};
}

void Report(benchmark::State& state, const char* what, const Figures& f) {
    state.counters["median_us"] = f.median;
    state.counters["p99_us"] = f.p99;
    state.counters["max_us"] = f.max;
    fmt::print("{}: median {:.2f} us, 99th percentile {:.2f} us, maximum {:.2f} us\n", what,
               f.median, f.p99, f.max);
}

// A run's settings: the shipped pass phrase.
void LoadSettings() {
    if (!eng::Settings::loaded()) eng::Settings::Load();
}

void BM_PrefStoreWrite10k(benchmark::State& state) {
    eng::ScopedContext ctx;
    LoadSettings();
    TempDir dir;
    // Keys and values the size of enciphered ones, a few dozen distinct keys like a save.
    std::vector<std::string> keys;
    for (int i = 0; i < 40; ++i)
        keys.push_back(EncryptCode::encodeString(fmt::format("SAVEKEY_k{}", i)));
    const std::string value = EncryptCode::encodeString("123456789012345678901234");
    std::vector<double> us;
    for (auto _ : state) {
        auto& store =
            eng::PrefStore::OpenFile(dir.path.string(), eng::PrefStore::kCheckpointSeconds);
        us.clear();
        us.reserve(10000);
        for (int i = 0; i < 10000; ++i) {
            const auto t0 = Clock::now();
            store.SetString(keys[size_t(i) % keys.size()], value);
            us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
        eng::PrefStore::SetCurrent(nullptr);
    }
    Report(state, "10,000 preference writes", Summarise(us));
}
BENCHMARK(BM_PrefStoreWrite10k)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EncodeString(benchmark::State& state) {
    eng::ScopedContext ctx;
    LoadSettings();
    int n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(EncryptCode::encodeString(std::to_string(n++)));
}
BENCHMARK(BM_EncodeString);

void BM_DecodeString(benchmark::State& state) {
    eng::ScopedContext ctx;
    LoadSettings();
    const std::string stored = EncryptCode::encodeString("123456789");
    for (auto _ : state) benchmark::DoNotOptimize(EncryptCode::decodeString(stored));
}
BENCHMARK(BM_DecodeString);

}  // namespace

BENCHMARK_MAIN();
