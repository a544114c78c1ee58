// Game logic of one frame of the real battle, nothing drawn: the whole game with its main
// screen open, twelve high defenders (levels 109-120) in frenzy, and level-120 enemies
// walking the path, 40 (the busy case) or 100 (the crowded one). Enemies are hit, slowed,
// frozen and killed, carry health bars, pay coins with a pop-up, and are replaced as they
// die or escape. Counts every heap allocation per frame (malloc, calloc, realloc and the
// aligned forms, which operator new and GMP go through); the steady state should make none.
#include <benchmark/benchmark.h>

#include <cstdlib>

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
    game.WarmUp(60 * 30, false);  // main screen up, the path full, pools grown
    bench::FrameStats stats;
    long allocs = 0, frames = 0, walking = 0;
    const int killsBefore = GamePlay::kills();
    if (const char* trace = std::getenv("RAMPARTS_BENCH_TRACE_ALLOCS"))
        bench::g_traceBudget = std::atol(trace);
    for (auto _ : state) {
        const long before = bench::HeapAllocations();
        stats.Time([&] { game.Frame(false); });
        allocs += bench::HeapAllocations() - before;
        walking += game.EnemiesWalking();
        frames++;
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
