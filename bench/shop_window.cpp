// The shop and the offline sum in the real game (main screen up, no waves, nothing drawn):
// opening the shop (its visible rows bound), one frame of logic while the list scrolls a
// screen per frame through all 120 defenders and back, and the offline earnings for
// 10,000 hours away with twelve defenders. Heap allocations are counted per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "BenchGame.h"
#include "CountingAllocator.h"
#include "FrameStats.h"
#include "game/progression/OfflineWindow.h"
#include "game/progression/ShopWindow.h"
#include "game/ui/ScrollViewTool.h"

namespace {

bench::BattleLoad ShopLoad() {
    bench::BattleLoad load;
    load.preset = bench::kHighBoard;
    load.noWaves = true;
    return load;
}

// Argument 1: every opening builds the window and its rows (the first opening of a run);
// 0: the window kept from the last opening shows again.
void BM_ShopOpen(benchmark::State& state) {
    bench::BenchGame game(ShopLoad());
    game.WarmUp(60 * 12, false);  // main screen up, the offline window gone
    const bool build = state.range(0) != 0;
    for (auto _ : state) {
        ShopWindow* w = ShopWindow::Show();
        game.Frame(false);  // the rows near the view are bound
        state.PauseTiming();
        w->closewindow();
        if (build) w->scene().Destroy(&w->gameObject());
        game.Frame(false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShopOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ShopScrollFrame(benchmark::State& state) {
    bench::BenchGame game(ShopLoad());
    // Past the drone's first visit, whose sound is read once on its first play.
    game.WarmUp(60 * 40, false);
    ShopWindow* w = ShopWindow::Show();
    ScrollViewTool* list = w->svt.Get();
    const int rows = int(list->data.size());
    const int screen = 6;  // rows in view
    int index = 0, step = screen;
    auto scroll = [&] {
        index += step;
        if (index <= 0 || index >= rows - screen) step = -step;
        list->DirectToIndex(index);
        game.Frame(false);
    };
    for (int i = 0; i < 2 * rows; ++i) scroll();  // every row object bound once, both ways
    bench::FrameStats stats;
    long allocs = 0, frames = 0;
    if (const char* trace = std::getenv("RAMPARTS_BENCH_TRACE_ALLOCS"))
        bench::g_traceBudget = std::atol(trace);
    for (auto _ : state) {
        const long before = bench::HeapAllocations();
        stats.Time(scroll);
        allocs += bench::HeapAllocations() - before;
        frames++;
    }
    bench::g_traceBudget = 0;
    stats.Report(state);
    state.counters["allocs_per_frame"] = double(allocs) / double(frames ? frames : 1);
}
BENCHMARK(BM_ShopScrollFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_SumEarning(benchmark::State& state) {
    bench::BenchGame game(ShopLoad());
    game.WarmUp(10, false);
    for (auto _ : state) benchmark::DoNotOptimize(OfflineWindow::SumEarning(10000.0f * 60.0f));
}
BENCHMARK(BM_SumEarning)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
