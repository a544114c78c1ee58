// How fast the real game runs headless: simulated seconds per wall second, reported as the
// counter `sim_s_per_wall_s`. Each run starts from a fresh data folder, start-up included
// once, as it is once in a simulated day.
// - BM_ActivePlayerFreshDay: what a day of play in 10 s means: the active simulated player
//   (merges, buys, the wheel, the tasks, every video) from a fresh save, tutorial first, for
//   a whole simulated day at the balance runs' step of 1/6 s. It prints the wall time of
//   every simulated hour and the resident size; a long run that slows down as it goes (hour
//   12 taking more than kSlowdownLimit times hour 1) or keeps growing is flagged as an error.
// - BM_ActivePlayerMidGame: the same player for two simulated hours from a mid-game preset
//   (level 60, a full board around level 60, the tutorial finished). The argument is frames
//   per simulated second: 6 is the balance runs' step, 3 the largest the frame clock allows.
// - BM_HeadlessMidGame: the same preset, nobody touches the game, the battle runs on its own.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ResidentSize.h"
#include "app/GameApp.h"
#include "app/Options.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Hour 12 may take this many times the wall time of hour 1 before the run is flagged. The
// first hour holds the tutorial and the first levels, the later ones a larger board, more
// enemies and the offline returns; a healthy day stays well within it.
constexpr double kSlowdownLimit = 3.0;
// Resident size may grow this much from hour 2 to hour 24 (caches fill in the first hour).
constexpr double kGrowthLimitMiB = 4.0;

fs::path RunFolder(const char* what) {
    return fs::temp_directory_path() / fmt::format("ramparts-bench-{}-{}", what, long(::getpid()));
}

app::Options RunOptions(const fs::path& dataDir, double step) {
    app::Options o;
    o.headless = true;
    o.dataDir = dataDir.string();
    o.startTime = 1767225600;
    o.ads = "instant";
    o.adsGiven = true;
    o.dt = step;
    return o;
}

void BM_ActivePlayerFreshDay(benchmark::State& state) {
    constexpr double kDay = 86400, kHour = 3600;
    const fs::path dir = RunFolder("fresh-day");
    double wall = 0, sim = 0;
    int run = 0;
    for (auto _ : state) {
        app::Options o = RunOptions(dir / std::to_string(run++), 1.0 / 6.0);
        o.autoplay = "active";
        o.duration = kDay;
        // Wall time and resident size at the end of every simulated hour.
        std::vector<double> hourWall;
        std::vector<double> hourRss;
        const auto t0 = Clock::now();
        auto hourStart = t0;
        const int rc = app::RunGame(o, [&](long, double simSeconds) {
            if (simSeconds < kHour * double(hourWall.size() + 1)) return;
            const auto now = Clock::now();
            hourWall.push_back(std::chrono::duration<double>(now - hourStart).count());
            hourRss.push_back(bench::ResidentMiB());
            hourStart = now;
        });
        const double runWall = std::chrono::duration<double>(Clock::now() - t0).count();
        if (rc != 0 || hourWall.size() < 24) {
            state.SkipWithError("the run failed or ended before a day");
            break;
        }
        wall += runWall;
        sim += kDay;
        fmt::print("fresh-save day: {:.2f} s wall for 24 simulated hours\n", runWall);
        for (size_t h = 0; h < hourWall.size(); ++h)
            fmt::print("  hour {:2}: {:6.3f} s wall, resident {:.1f} MiB\n", h + 1, hourWall[h],
                       hourRss[h]);
        const double ratio = hourWall[11] / hourWall[0];
        const double growth = hourRss[23] - hourRss[1];
        fmt::print(
            "  hour 12 / hour 1 wall time: {:.2f} (limit {:.1f}); resident growth "
            "hour 2 to 24: {:+.2f} MiB (limit {:.1f})\n",
            ratio, kSlowdownLimit, growth, kGrowthLimitMiB);
        state.counters["hour12_per_hour1"] = ratio;
        state.counters["rss_growth_mib"] = growth;
        if (ratio > kSlowdownLimit) {
            state.SkipWithError("hour 12 runs far slower than hour 1: a long run slows down");
            break;
        }
        if (growth > kGrowthLimitMiB) {
            state.SkipWithError("resident size keeps growing over the day");
            break;
        }
    }
    state.counters["sim_s_per_wall_s"] = wall > 0 ? sim / wall : 0;
    fs::remove_all(dir);
}
BENCHMARK(BM_ActivePlayerFreshDay)->Unit(benchmark::kSecond)->Iterations(1);

void RunMidGame(benchmark::State& state, const std::string& autoplay) {
    constexpr double kSimulated = 7200;
    const double step = 1.0 / double(state.range(0));
    const fs::path dir = RunFolder("autoplay");
    fs::create_directories(dir);
    const std::string preset = (dir / "preset.json").string();
    std::ofstream(preset) << R"({"level": 60, "maxDefenderId": 60, "noviceGuideId": -1,
        "coins": "100000000000000000000", "grid": [60, 59, 58, 58, 57, 57, 56, 56, 55, 55, 54, 54]})";
    double wall = 0, sim = 0;
    int run = 0;
    for (auto _ : state) {
        app::Options o = RunOptions(dir / std::to_string(run++), step);
        o.preset = preset;
        if (autoplay.empty()) {
            o.frames = std::lround(kSimulated / step);
        } else {
            o.autoplay = autoplay;
            o.duration = kSimulated;
        }
        const auto t0 = Clock::now();
        if (app::RunGame(o) != 0) {
            state.SkipWithError("the run failed");
            break;
        }
        wall += std::chrono::duration<double>(Clock::now() - t0).count();
        sim += kSimulated;
    }
    state.counters["sim_s_per_wall_s"] = wall > 0 ? sim / wall : 0;
    fs::remove_all(dir);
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
