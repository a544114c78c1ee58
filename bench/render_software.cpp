// Drawing the real game at 450 x 800 in the software renderer (the headless one, which
// also makes every screenshot): the main screen at rest (a full board of high defenders,
// no wave walking) and the busy battle (the same board in frenzy with 40 or 100 level-120
// enemies walking, bullets, hit effects, health bars and coin pop-ups). Only the drawing
// is timed; the frame's logic runs untimed before it. With RAMPARTS_BENCH_WINDOW=1 and a
// display, the window's renderer draws instead. RAMPARTS_BENCH_SHOT=PREFIX writes the 200th
// timed frame of each case to PREFIX<case>.png, to look at what was timed. Every heap
// allocation the drawing thread makes is counted (malloc, calloc, realloc, aligned:
// CountingAllocator.h); after the warm-up a drawn frame should make none. The warm-up
// (drawn) takes in the drone's first visit, so every picture has been drawn at its sizes
// once: 70 simulated seconds at
// rest (the gem offer would open later), 150 in the battle, where waves bring enemies at
// every size and facing. What still allocates is a picture or glyph seen for the first time
// (rasterisations_per_draw). RAMPARTS_BENCH_WARMUP=S warms up for S simulated seconds instead.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "BenchGame.h"
#include "CountingAllocator.h"
#include "FrameStats.h"
#include "engine/backend/sdl/SavePng.h"
#include "engine/ui/UiState.h"

namespace {

void Draw(benchmark::State& state, bench::BattleLoad load, const char* name, int warmSeconds) {
    load.preset = bench::kHighBoard;
    load.window = std::getenv("RAMPARTS_BENCH_WINDOW") != nullptr;
    bench::BenchGame game(load);
    const char* warm = std::getenv("RAMPARTS_BENCH_WARMUP");
    game.WarmUp(60 * (warm ? std::atoi(warm) : warmSeconds), true);
    bench::FrameStats stats(1 << 16);
    eng::IRenderer& r = *game.engine().renderer();
    const uint64_t layoutsBefore = eng::UiState::Current().layoutPasses;
    const char* shot = std::getenv("RAMPARTS_BENCH_SHOT");
    long frames = 0, drawAllocs = 0;
    const int rasterisedBefore =
        game.render().textures() ? game.render().textures()->rasterizations() : 0;
    const char* from = std::getenv("RAMPARTS_BENCH_TRACE_FROM");
    const long traceFrom = from ? std::atol(from) : 99;
    for (auto _ : state) {
        game.Frame(false);
        const long before = bench::ThreadAllocations();
        // RAMPARTS_BENCH_TRACE_ALLOCS=N: the first N allocations of the draws from the 100th
        // (or RAMPARTS_BENCH_TRACE_FROM) on, for 60 frames, reach bench::AllocationSeen, for a
        // debugger to show where they come from.
        if (frames == traceFrom)
            if (const char* n = std::getenv("RAMPARTS_BENCH_TRACE_ALLOCS"))
                bench::g_traceBudget = std::atol(n);
        stats.Time([&] {
            game.render().OnRender(r);
            r.Present();
        });
        drawAllocs += bench::ThreadAllocations() - before;
        if (frames >= traceFrom + 60) bench::g_traceBudget = 0;
        // The same frame in every run, whatever the timing.
        if (++frames == 200 && shot) {
            eng::ImageData frame;
            if (r.ReadPixels(frame)) eng::SavePng(frame, std::string(shot) + name + ".png");
        }
    }
    bench::g_traceBudget = 0;
    stats.Report(state);
    state.counters["layouts_per_frame"] =
        double(eng::UiState::Current().layoutPasses - layoutsBefore) / double(state.iterations());
    state.counters["allocs_per_draw"] = double(drawAllocs) / double(state.iterations());
    const int rasterised =
        game.render().textures() ? game.render().textures()->rasterizations() : 0;
    state.counters["rasterisations_per_draw"] =
        double(rasterised - rasterisedBefore) / double(state.iterations());
    state.counters["draw_calls"] = game.render().lastDrawCalls();
    state.counters["enemies"] = game.EnemiesWalking();
    state.counters["world_cached"] = game.render().lastCachedWorldCount();
    state.counters["world_drawn"] = game.render().lastWorldRendererCount();
    state.counters["layer_redraws"] = double(game.render().layerRedraws());
    state.SetLabel(load.window ? "window renderer" : "software renderer");
}

void BM_MainScreenAtRest(benchmark::State& state) {
    bench::BattleLoad load;
    load.noWaves = true;
    Draw(state, load, "rest", 70);
}
void BM_BusyBattle(benchmark::State& state) {
    bench::BattleLoad load;
    load.enemies = int(state.range(0));
    load.frenzy = true;
    Draw(state, load, state.range(0) == 40 ? "busy" : "busy100", 150);
}
BENCHMARK(BM_MainScreenAtRest)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BusyBattle)->Arg(40)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
