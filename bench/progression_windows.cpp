// Logic of the idle layer's busiest windows, without drawing: a frame of the lucky wheel
// while it spins, opening the task window with an achievement open for every defender
// level, the frenzy window opened again (kept, it builds nothing) and the leaderboard
// scrolled one screen per frame through all its rows. Counts every heap allocation per
// frame (CountingAllocator.h): a spinning wheel and a scrolling board should not allocate.
#include <benchmark/benchmark.h>

#include "CountingAllocator.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/Settings.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/scene/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/GameWiring.h"
#include "game/RegisterGameComponents.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/core/InvokeFunc.h"
#include "game/progression/FrenzyWindow.h"
#include "game/progression/LeaderBoardWindow.h"
#include "game/progression/RegisterProgression.h"
#include "game/progression/TaskManager.h"
#include "game/progression/TaskWindow.h"
#include "game/progression/WheelWindow.h"
#include "game/state/GameData.h"
#include "game/tables/MetaManager.h"
#include "game/ui/ScrollViewTool.h"
#include "game/ui/UIRoot.h"

namespace {

// A game context with the tables, an in-memory save, English texts, the interface root
// at the reference size and the task manager.
struct Rig {
    eng::ScopedContext ctx;
    eng::Engine engine{nullptr, std::make_unique<eng::SimulatedWallClock>(1.7e9)};
    Rig() {
        eng::Settings::Load();
        RegisterGameComponents();
        engine.SetScreenSize(640, 1136);
        eng::TweenManager::Install(engine);
        GameLocalizationWrap::LoadLanguageResource("en");
        GameLocalizationWrap::SelectLanguage("en");
        MetaManager::Init();
        GameData::Init();
        GameData::setNoviceGuideID(-1);
        UIRoot::CreateRoot(engine.scene());
        WireGame();
        engine.scene().CreateGameObject("TaskManager")->AddComponent<TaskManager>();
        Frame();
    }
    void Frame() {
        engine.Frame(1 / 60.f, false);
        InvokeFunc::_HandleInvokeFuncs();
    }
};

void BM_WheelSpinFrame(benchmark::State& state) {
    Rig rig;
    WheelWindow* w = WheelWindow::Show();
    rig.Frame();
    // A spin is restarted before it settles (after 5 of its about 5.5 s), so every frame
    // measured is one of turning or easing; paying the prize opens a window, which is not
    // part of the spin.
    constexpr long kRestart = 300;
    w->StartSpin(123);
    for (int i = 0; i < 30; ++i) rig.Frame();
    const long before = bench::HeapAllocations();
    long frames = 0;
    for (auto _ : state) {
        if (frames % kRestart == 0) {
            state.PauseTiming();
            w->StartSpin(int(frames % 360));
            state.ResumeTiming();
        }
        rig.Frame();
        frames++;
    }
    state.counters["spinning"] = w->spinning() ? 1 : 0;
    state.counters["allocs_per_frame"] =
        double(bench::HeapAllocations() - before) / double(frames ? frames : 1);
    eng::TemplateLoader::ClearCache();
}
BENCHMARK(BM_WheelSpinFrame)->Unit(benchmark::kMicrosecond);

void BM_TaskWindowOpen(benchmark::State& state) {
    Rig rig;
    const size_t levels = TaskManager::Instance()->AchieveDic.size();
    for (auto _ : state) {
        TaskWindow* w = TaskWindow::Show();
        rig.Frame();
        state.PauseTiming();
        w->closewindow();
        rig.Frame();
        state.ResumeTiming();
    }
    state.counters["achievement_levels"] = double(levels);
    eng::TemplateLoader::ClearCache();
}
BENCHMARK(BM_TaskWindowOpen)->Unit(benchmark::kMicrosecond);

// Opening the frenzy window and its first frame, once it was opened and closed before.
void BM_FrenzyWindowReopen(benchmark::State& state) {
    Rig rig;
    FrenzyWindow::Show()->closewindow();
    rig.Frame();
    for (auto _ : state) {
        FrenzyWindow* w = FrenzyWindow::Show();
        rig.Frame();
        state.PauseTiming();
        w->closewindow();
        rig.Frame();
        state.ResumeTiming();
    }
    eng::TemplateLoader::ClearCache();
}
BENCHMARK(BM_FrenzyWindowReopen)->Unit(benchmark::kMicrosecond);

void BM_LeaderBoardScroll(benchmark::State& state) {
    Rig rig;
    GameData::setLevel(50);
    GameData::setMaxDefenderId(60);
    GameData::PlayerRanking();
    LeaderBoardWindow* w = LeaderBoardWindow::Show();
    rig.Frame();
    ScrollViewTool* list = w->sr.Get();
    eng::RectTransform* content = list->scrollView->content.Get();
    const float screen = list->scrollView->viewport->size().y;
    const float end = content->size().y - screen;
    float y = 0;
    auto step = [&] {
        y += screen;
        if (y > end) y = 0;
        content->SetAnchoredPosition({content->anchoredPosition().x, y});
        rig.Frame();
    };
    // One pass through the board first: every kept text has grown to its longest.
    for (int i = 0; i < 40; ++i) step();
    const long before = bench::HeapAllocations();
    long frames = 0;
    for (auto _ : state) {
        step();
        frames++;
    }
    state.counters["allocs_per_frame"] =
        double(bench::HeapAllocations() - before) / double(frames ? frames : 1);
    eng::TemplateLoader::ClearCache();
}
BENCHMARK(BM_LeaderBoardScroll)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
