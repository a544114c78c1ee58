// Game logic of one frame of the real battle, nothing drawn: the whole game with its main
// screen open, twelve high defenders (levels 109-120) in frenzy, and level-120 enemies
// walking the path, 40 (the busy case) or 100 (the crowded one). Enemies are hit, slowed,
// frozen and killed, carry health bars, pay coins with a pop-up, and are replaced as they
// die or escape. Counts every heap allocation per frame (malloc, calloc, realloc and the
// aligned forms, which operator new and GMP go through); the steady state should make none.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "CountingAllocator.h"
#include "FrameStats.h"
#include "game/battle/GamePlay.h"

namespace {

void BM_BattleFrame(benchmark::State& state) {
    bench::BattleLoad load;
    load.preset = bench::kHighBoard;
    load.enemies = int(state.range(0));
    load.frenzy = true;
    bench::BenchGame game(load);
    // Ten minutes of play: main screen up, the path full, and every pool grown to the peak
    // this load reaches. Pooled enemies, bullets and effects each allocate once, the first
    // time that copy is tinted, hit, killed or re-used; after that they allocate nothing.
    game.WarmUp(60 * 600, false);
    bench::FrameStats stats;
    long allocs = 0, frames = 0, walking = 0;
    const int killsBefore = GamePlay::kills();
    // With RAMPARTS_BENCH_TRACE_ALLOCS=N, the first N allocations from frame
    // RAMPARTS_BENCH_TRACE_FROM (default 0) on stop in bench::AllocationSeen.
    const char* trace = std::getenv("RAMPARTS_BENCH_TRACE_ALLOCS");
    const char* traceFrom = std::getenv("RAMPARTS_BENCH_TRACE_FROM");
    const long traceAt = traceFrom ? std::atol(traceFrom) : 0;
    // Finding the slow frames: one line per frame (microseconds, kills, walkers before and
    // after, allocations) written at the end.
    const char* frameLog = std::getenv("RAMPARTS_BENCH_FRAME_LOG");
    std::vector<std::array<double, 5>> log;
    if (frameLog) log.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        if (trace && frames == traceAt) bench::g_traceBudget = std::atol(trace);
        const long before = bench::HeapAllocations();
        const int killed = GamePlay::kills(), had = game.EnemiesWalking();
        const double us = stats.Time([&] { game.Frame(false); });
        const long made = bench::HeapAllocations() - before;
        allocs += made;
        walking += game.EnemiesWalking();
        frames++;
        if (frameLog && log.size() < log.capacity())
            log.push_back({us, double(GamePlay::kills() - killed), double(had),
                           double(game.EnemiesWalking()), double(made)});
    }
    if (frameLog) {
        std::ofstream out(std::string(frameLog) + "." + std::to_string(state.range(0)));
        for (const auto& f : log)
            out << f[0] << ' ' << f[1] << ' ' << f[2] << ' ' << f[3] << ' ' << f[4] << '\n';
    }
    stats.Report(state);
    state.counters["allocs_per_frame"] = double(allocs) / double(frames ? frames : 1);
    state.counters["enemies"] = double(walking) / double(frames ? frames : 1);
    state.counters["kills_per_s"] =
        double(GamePlay::kills() - killsBefore) / (double(frames ? frames : 1) / 60.0);
}
BENCHMARK(BM_BattleFrame)
    ->Arg(40)
    ->Arg(100)
    ->ArgName("enemies")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(6000);

}  // namespace

BENCHMARK_MAIN();
