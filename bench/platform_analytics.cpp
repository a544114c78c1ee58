// Cost of the device side on the play path: one analytics event from the game to its line
// in analytics.jsonl (opened, appended and closed each time), and one whole rewarded video
// through the wrapper on the instant service (two frames of an otherwise empty engine).
#include <benchmark/benchmark.h>

#include <memory>

#include "../tests/support/TempFolder.h"
#include "engine/core/Settings.h"
#include "engine/scene/Engine.h"
#include "engine/services/AdServiceHost.h"
#include "engine/services/InstantAdService.h"
#include "game/platform/ADWrap.h"
#include "game/platform/PlatformSetup.h"
#include "game/platform/SDKUtilsWrap.h"

namespace {
struct Run {
    eng::ScopedContext ctx;
    testutil::TempFolder dir;
    eng::Engine engine{nullptr, std::make_unique<eng::SimulatedWallClock>(1000.0)};
    Run() {
        if (!eng::Settings::loaded()) eng::Settings::Load();
        SetupPlatform(engine, "instant", dir.str());
        PlatformCreateAds();
    }
    ~Run() { ShutdownPlatform(engine); }
};

void BM_AnalyticsEventToFile(benchmark::State& state) {
    Run run;
    int n = 0;
    for (auto _ : state)
        SDKUtilsWrap::SdkLogEvent(
            "ad_video_show",
            {{"from", "claimWindow" + std::to_string(n++ % 5)}, {"adsource", "desktop"}});
}
BENCHMARK(BM_AnalyticsEventToFile)->Unit(benchmark::kMicrosecond);

void BM_RewardedVideoInstant(benchmark::State& state) {
    Run run;
    run.engine.Frame(1 / 60.f, false);
    int paid = 0;
    for (auto _ : state) {
        ADWrap::ShowVideo([&] { paid++; }, "coinAd");
        run.engine.Frame(1 / 60.f, false);
        run.engine.Frame(1 / 60.f, false);
    }
    if (paid != int(state.iterations())) state.SkipWithError("a reward was not paid");
}
BENCHMARK(BM_RewardedVideoInstant)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
