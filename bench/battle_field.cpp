// The battlefield's own per-frame work: 40 enemies walking the path with their health bars
// (no defenders), and picking the object under the pointer among the cells.
#include <benchmark/benchmark.h>

#include "engine/anim/TweenManager.h"
#include "engine/core/Settings.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/scene/Engine.h"
#include "game/RegisterGameComponents.h"
#include "game/battle/BattleCollider.h"
#include "game/battle/DefenderManager.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemySpawner.h"
#include "game/battle/GamePlay.h"
#include "game/state/GameData.h"

namespace {

struct Field {
    eng::ScopedContext ctx;
    eng::Engine engine{nullptr, std::make_unique<eng::SimulatedWallClock>(1709942400.0)};
    GamePlay* gp = nullptr;
    Field() {
        eng::Settings::Load();
        RegisterGameComponents();
        engine.SetScreenSize(640, 1136);
        eng::TweenManager::Install(engine);
        gp = eng::TemplateLoader::Instantiate(engine.scene(), "Battle/Battlefield")
                 ->GetComponent<GamePlay>();
        gp->defenderManager->SetEnabled(false);
        GameData::setNoviceGuideID(100);
        GamePlay::hooks().showGameResult = [](int, const std::string&, std::function<void()>) {};
    }
};

void BM_FortyEnemiesWalkOneFrame(benchmark::State& state) {
    Field f;
    EnemySpawner* sp = f.gp->enemySpawner.Get();
    for (int i = 0; i < 40; ++i) {
        Enemy* e = sp->CreateEnemy(1, false);
        // Spread along the first leg so none reaches the end during the run.
        e->transform().SetPosition({-270, 200 - float(i) * 10, 0});
    }
    f.engine.Frame(1 / 60.f, false);
    for (auto _ : state) {
        f.engine.Frame(1 / 60.f, false);
        // Back to the start now and then, so nobody gets through during the run.
        state.PauseTiming();
        for (const auto& h : sp->enemys)
            if (Enemy* e = h.Get(); e && e->moveDistance > 500) {
                e->pathId = 1;
                e->moveDistance = 0;
                e->transform().SetPosition({-270, 200, 0});
            }
        state.ResumeTiming();
    }
    state.counters["enemies"] = double(sp->enemys.size());
}
BENCHMARK(BM_FortyEnemiesWalkOneFrame)->Unit(benchmark::kMicrosecond);

void BM_PickUnderThePointer(benchmark::State& state) {
    Field f;
    f.gp->EnterGame();
    for (auto _ : state) benchmark::DoNotOptimize(f.gp->PickAt({455, 433}));
}
BENCHMARK(BM_PickUnderThePointer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
