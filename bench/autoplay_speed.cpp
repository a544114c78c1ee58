// How fast the real game runs headless at mid-game load (level 60, a full board of defenders
// around level 60, the tutorial finished): simulated seconds per wall second, reported as the
// counter `sim_s_per_wall_s`. The argument is frames per simulated second: 6 is the step of
// the balance runs (1/6 s), 3 the largest step the frame clock allows. Each run is two simulated
// hours from a fresh data folder, start-up included once, as it is once in a simulated day.
// - BM_ActivePlayerMidGame: the active simulated player plays (merges, buys, the wheel, the
//   tasks, every video); a day of play in 10 s needs at least 8640.
// - BM_HeadlessMidGame: nobody touches the game, the battle runs on its own; goal 10,000.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameApp.h"
#include "app/Options.h"

namespace {

constexpr double kSimulated = 7200;

void RunMidGame(benchmark::State& state, const std::string& autoplay) {
    const double step = 1.0 / double(state.range(0));
    const auto dir = std::filesystem::temp_directory_path() /
                     ("ramparts-bench-autoplay-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string preset = (dir / "preset.json").string();
    std::ofstream(preset) << R"({"level": 60, "maxDefenderId": 60, "noviceGuideId": -1,
        "coins": "100000000000000000000", "grid": [60, 59, 58, 58, 57, 57, 56, 56, 55, 55, 54, 54]})";
    double wall = 0, sim = 0;
    int run = 0;
    for (auto _ : state) {
        app::Options o;
        o.headless = true;
        o.dataDir = (dir / std::to_string(run++)).string();
        o.startTime = 1767225600;
        o.ads = "instant";
        o.adsGiven = true;
        o.dt = step;
        o.preset = preset;
        if (autoplay.empty()) {
            o.frames = std::lround(kSimulated / step);
        } else {
            o.autoplay = autoplay;
            o.duration = kSimulated;
        }
        const auto t0 = std::chrono::steady_clock::now();
        if (app::RunGame(o) != 0) {
            state.SkipWithError("the run failed");
            break;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        sim += kSimulated;
    }
    state.counters["sim_s_per_wall_s"] = wall > 0 ? sim / wall : 0;
    std::filesystem::remove_all(dir);
}

void BM_ActivePlayerMidGame(benchmark::State& state) {
    RunMidGame(state, "active");
}
BENCHMARK(BM_ActivePlayerMidGame)->Arg(6)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HeadlessMidGame(benchmark::State& state) {
    RunMidGame(state, "");
}
BENCHMARK(BM_HeadlessMidGame)->Arg(6)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
BENCHMARK_MAIN();
