// Start-up cost of the tables: MetaManager::Init reading, unscrambling, parsing and
// converting all thirteen shipped tables in a fresh run (target: at most 5 ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Context.h"
#include "engine/core/Settings.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/tables/FMeta.h"
#include "game/tables/MetaManager.h"

namespace {

// A run as the game starts it: settings and language ready, no table read yet.
std::unique_ptr<eng::ScopedContext> FreshRun() {
    auto run = std::make_unique<eng::ScopedContext>();
    eng::Settings::Load();
    GameLocalizationWrap::LoadLanguageResource("en");
    GameLocalizationWrap::SelectLanguage("en");
    return run;
}

void BM_MetaManagerInit(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto run = FreshRun();
        state.ResumeTiming();
        MetaManager::Init();
        benchmark::DoNotOptimize(MetaManager::levelMetas().size());
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MetaManagerInit)->Unit(benchmark::kMillisecond);

// The largest table alone, read and parsed to rows of strings.
void BM_LoadCsvLevel(benchmark::State& state) {
    auto run = FreshRun();
    for (auto _ : state) benchmark::DoNotOptimize(FMeta::LoadCsv("level").size());
}
BENCHMARK(BM_LoadCsvLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
