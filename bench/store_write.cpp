// Cost of saving: preference writes committed to a SQLite file (with the background
// checkpoints the game runs), one enciphering, one deciphering (of a value not seen yet, and
// of one kept), and a coin change with its write-through.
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
#include "game/core/GameEvent.h"
#include "game/state/EncryptCode.h"
#include "game/state/GameData.h"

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
    int over2ms;
};

Figures Summarise(std::vector<double> us) {
    std::sort(us.begin(), us.end());
    const auto at = [&](double q) {
        return us[std::min(us.size() - 1, size_t(q * double(us.size())))];
    };
    const auto over = std::count_if(us.begin(), us.end(), [](double v) { return v > 2000.0; });
    return {at(0.5), at(0.99), us.back(), int(over)};
}

void Report(benchmark::State& state, const char* what, const Figures& f) {
    state.counters["median_us"] = f.median;
    state.counters["p99_us"] = f.p99;
    state.counters["max_us"] = f.max;
    state.counters["over_2ms"] = f.over2ms;
    fmt::print(
        "{}: median {:.2f} us, 99th percentile {:.2f} us, maximum {:.2f} us, {} above 2 ms\n", what,
        f.median, f.p99, f.max, f.over2ms);
}

// A run's settings: the shipped pass phrase.
void LoadSettings() {
    if (!eng::Settings::loaded()) eng::Settings::Load();
}

// 10,000 writes of changing values, as play makes them. The argument is the checkpoint
// thread's interval in milliseconds: the game's own, and a short one so that many
// checkpoints and log restarts fall among the writes.
void BM_PrefStoreWrite10k(benchmark::State& state) {
    eng::ScopedContext ctx;
    LoadSettings();
    TempDir dir;
    // Keys and values the size of enciphered ones, a few dozen distinct keys like a save.
    std::vector<std::string> keys, values;
    for (int i = 0; i < 40; ++i)
        keys.push_back(EncryptCode::encodeString(fmt::format("SAVEKEY_k{}", i)));
    for (int i = 0; i < 10000; ++i)
        values.push_back(EncryptCode::encodeString(std::to_string(i * 7919)));
    std::vector<double> us;
    for (auto _ : state) {
        auto& store = eng::PrefStore::OpenFile(dir.path.string(), double(state.range(0)) / 1000.0);
        us.clear();
        us.reserve(values.size());
        for (size_t i = 0; i < values.size(); ++i) {
            const auto t0 = Clock::now();
            store.SetString(keys[i % keys.size()], values[i]);
            us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
        eng::PrefStore::SetCurrent(nullptr);
    }
    Report(state,
           fmt::format("10,000 preference writes, checkpoints every {} ms", state.range(0)).c_str(),
           Summarise(us));
}
BENCHMARK(BM_PrefStoreWrite10k)
    ->Arg(int(eng::PrefStore::kCheckpointSeconds * 1000))
    ->Arg(20)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_EncodeString(benchmark::State& state) {
    eng::ScopedContext ctx;
    LoadSettings();
    int n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(EncryptCode::encodeString(std::to_string(n++)));
}
BENCHMARK(BM_EncodeString);

// Deciphering stored values the run has not seen yet, as loading a save does: four times
// more distinct values than the deciphered texts kept, made in another run's context, so
// (almost) every one is deciphered.
void BM_DecodeString(benchmark::State& state) {
    std::vector<std::string> stored;
    {
        eng::ScopedContext made;
        LoadSettings();
        for (int i = 0; i < 4096; ++i)
            stored.push_back(EncryptCode::encodeString(std::to_string(i * 7919)));
    }
    eng::ScopedContext ctx;
    LoadSettings();
    size_t n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(EncryptCode::decodeString(stored[n++ % stored.size()]));
}
BENCHMARK(BM_DecodeString);

// Reading back a value deciphered before, as play's reads do: answered from the kept texts.
void BM_DecodeStringKept(benchmark::State& state) {
    eng::ScopedContext ctx;
    LoadSettings();
    const std::string stored = EncryptCode::encodeString("123456789");
    for (auto _ : state) benchmark::DoNotOptimize(EncryptCode::decodeString(stored));
}
BENCHMARK(BM_DecodeStringKept);

// A kill reward: both ciphers, the commit to the file and the coin event with a listener.
void BM_ChangeCoin(benchmark::State& state) {
    eng::ScopedContext ctx;
    LoadSettings();
    TempDir dir;
    eng::PrefStore::OpenFile(dir.path.string());
    int redraws = 0;
    GameEvent::Register(GameEvent::EvnetKey::CoinEvent, "TitleBar",
                        [&](const std::vector<std::any>&) { redraws++; });
    std::vector<double> us;
    us.reserve(100000);
    const BigInteger reward(1234567);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(GameData::changeCoin(reward));
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    benchmark::DoNotOptimize(redraws);
    Report(state, "GameData.changeCoin", Summarise(us));
    eng::PrefStore::SetCurrent(nullptr);
}
BENCHMARK(BM_ChangeCoin)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
