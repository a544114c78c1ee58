// Memory over an hour of drawn play: the real game (twelve high defenders at the last level,
// the waves as the game makes them) drawn every frame at 1/60 s into the software renderer
// at 450 x 800 for one simulated hour, 216,000 drawn frames. Every five simulated minutes it
// prints the resident size, the textures' bytes and how many pictures and texts were
// rasterised so far. Caches fill in the first minutes; from minute 10 on the resident size
// must stay flat (growth above kGrowthLimitMiB is flagged as an error).
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "BenchGame.h"
#include "ResidentSize.h"
#include "engine/render/TextureCache.h"

namespace {

constexpr int kFramesPerMinute = 60 * 60;
constexpr double kGrowthLimitMiB = 2.0;

void BM_DrawnPlayHour(benchmark::State& state) {
    for (auto _ : state) {
        bench::BattleLoad load;
        load.preset = bench::kHighBoard;
        bench::BenchGame game(load);
        double atMinute10 = 0, last = 0;
        for (int minute = 1; minute <= 60; ++minute) {
            for (int i = 0; i < kFramesPerMinute; ++i) game.Frame(true);
            if (minute % 5 != 0 && minute != 1) continue;
            last = bench::ResidentMiB();
            if (minute == 10) atMinute10 = last;
            const eng::TextureCache* cache = game.render().textures();
            fmt::print("minute {:2}: resident {:.1f} MiB, textures {:.1f} MiB, {} rasterised\n",
                       minute, last, cache ? double(cache->bytes()) / (1 << 20) : 0.0,
                       cache ? cache->rasterizations() : 0);
        }
        const double growth = last - atMinute10;
        fmt::print("resident growth from minute 10 to 60: {:+.2f} MiB (limit {:.1f})\n", growth,
                   kGrowthLimitMiB);
        state.counters["rss_mib"] = last;
        state.counters["rss_growth_mib"] = growth;
        if (growth > kGrowthLimitMiB) {
            state.SkipWithError("resident size keeps growing in drawn play");
            break;
        }
    }
}
BENCHMARK(BM_DrawnPlayHour)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
