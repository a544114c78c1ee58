// Headless start to the first rendered frame, in-process: context, settings, platform,
// store, tables, templates, the first frame drawn (the 2.5 s bar is by design, not counted).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/GameApp.h"
#include "app/Options.h"

namespace {
void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "ramparts-bench-startup";
    std::filesystem::remove_all(dir);
    app::Options o;
    o.headless = true;
    o.frames = 1;
    o.dataDir = dir.string();
    o.startTime = 1766400000;
    o.screenshot = (dir / "first.png").string();
    for (auto _ : state) benchmark::DoNotOptimize(app::RunGame(o));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);
}  // namespace

BENCHMARK_MAIN();
