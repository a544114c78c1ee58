// Drawing a busy battle frame (main screen open, twelve high-level defenders, a wave on the
// path): the software renderer by default; with RAMPARTS_BENCH_WINDOW=1 and a display, the
// window's renderer. Game logic is measured without drawing for comparison.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/GameSetup.h"
#include "app/Preset.h"
#include "app/Options.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/sdl/SdlWindowPlatform.h"
#include "engine/core/Settings.h"
#include "engine/render/RenderSystem.h"

namespace {
// Builds the complete game from a preset in a temporary folder, runs it up to a busy battle, then
// times single frames of 1/60 s. Both benchmarks share this one path and differ only in the draw
// flag, so the gap between their results is the cost of drawing. Setup and teardown stay outside
// the timed loop.
void RunBattle(benchmark::State& state, bool draw) {
    const auto dir = std::filesystem::temp_directory_path() / "ramparts-bench-draw";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the file is complete when
    // ApplyPreset reads it.
    std::ofstream(dir / "preset.json") << R"({"noviceGuideId": -1, "level": 40, "coins": "999999999999",
        "grid": [60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71], "maxDefenderId": 71})";
    eng::ScopedContext context;
    eng::Settings::Load();
    // Only the variable's presence counts: even a value of 0 selects the window.
    const bool window = std::getenv("RAMPARTS_BENCH_WINDOW") != nullptr;
    std::unique_ptr<eng::IPlatform> platform;
    if (window)
        platform = std::make_unique<eng::SdlWindowPlatform>(450, 800);
    else
        platform = std::make_unique<eng::HeadlessPlatform>(450, 800);
    app::Options o;
    o.headless = !window;
    {
        eng::Engine engine(platform.get(), std::make_unique<eng::SimulatedWallClock>(1766400000.0), 3);
        eng::RenderSystem render(*platform);
        app::RegisterAllComponents();
        app::AddGameSystems(engine, o);
        engine.AddSystem(&render);
        app::BuildScene(engine, o, dir.string());
        app::ApplyPreset((dir / "preset.json").string());
        // 60 * 20 = 1200 frames, or 20 simulated seconds, run undrawn and untimed.
        for (int i = 0; i < 60 * 20; ++i) engine.Frame(1 / 60.f, false);  // main screen up, a wave walking
        for (auto _ : state) engine.Frame(1 / 60.f, draw);
        state.SetLabel(window ? "window renderer" : "software renderer");
        // Taken down while the engine still exists; render is a local that the engine points to,
        // so it is removed before the block destroys it.
        app::Shutdown(engine);
        engine.RemoveSystem(&render);
        app::RemoveGameSystems(engine);
        engine.scene().Clear();
    }
    std::filesystem::remove_all(dir);
}
void BM_BattleFrameLogicOnly(benchmark::State& state) { RunBattle(state, false); }
void BM_BattleFrameDrawn(benchmark::State& state) { RunBattle(state, true); }
BENCHMARK(BM_BattleFrameLogicOnly)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_BattleFrameDrawn)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
}  // namespace

BENCHMARK_MAIN();
