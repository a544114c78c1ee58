// Game logic of one battle frame: twelve high-level defenders in frenzy shooting at 40
// enemies (stand-ins that never die), with the shipped unit templates. Also counts heap
// allocations per frame: firing, flying and landing bullets should not allocate.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/anim/RegisterAnim.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/Settings.h"
#include "engine/render/RegisterRender.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/scene/Engine.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/DefenderManager.h"
#include "game/battle/DefenderTarget.h"
#include "game/battle/RegisterBattleField.h"
#include "game/battle/RegisterDefenders.h"
#include "game/core/InvokeFunc.h"
#include "game/state/GameData.h"
#include "game/tables/GameConstance.h"
#include "game/tables/MetaManager.h"

namespace {
std::atomic<long> g_allocs{0};
}  // namespace

// Counting replacements of the global allocation functions (they pair with malloc/free).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

class Dummy : public DefenderTarget {
  public:
    float walked = 0;
    bool IsTargetActive() const override { return true; }
    float MoveDistance() const override { return walked; }
    eng::Vec3 HitPoint() const override { return transform().position(); }
    eng::Transform* SkeParent() const override { return &transform(); }
    void GetDamage(const BigInteger&, bool) override {}
    void GetSlow() override {}
    void GetFreeze() override {}
    void GetDoubleDamage() override {}
};

void BM_BattleFrame(benchmark::State& state) {
    eng::ScopedContext ctx;
    eng::Settings::Load();
    eng::Engine engine(nullptr, std::make_unique<eng::SimulatedWallClock>(1.7e9));
    eng::TweenManager::Install(engine);
    eng::RegisterRenderComponents();
    eng::RegisterAnimComponents();
    RegisterBattleFieldComponents();
    RegisterDefenderComponents();
    MetaManager::Init();
    GameData::Init();
    GameData::setNoviceGuideID(-1);

    auto& scene = engine.scene();
    eng::GameObject* field = scene.CreateGameObject("Battle");
    eng::GameObject* bullets = scene.CreateGameObject("Bullets", &field->transform());
    auto* mgr =
        scene.CreateGameObject("Defenders", &field->transform())->AddComponent<DefenderManager>();
    mgr->bulletParent = bullets;
    for (int i = 0; i < GameConstance::gridCount; ++i) {
        eng::GameObject* anchor = scene.CreateGameObject("anchor", &field->transform());
        anchor->transform().SetLocalPosition(
            {-135.f + 135.f * float(i % 3), 120.f - 135.f * float(i / 3), 0});
        mgr->SetGrid(i, anchor, nullptr);
        GameData::setGridDefenderId(i, 100 + i);
    }
    std::vector<Dummy*> enemies;
    for (int i = 0; i < 40; ++i) {
        eng::GameObject* go = scene.CreateGameObject("enemy", &field->transform());
        go->transform().SetLocalPosition(
            {i < 20 ? -270.f : 270.f, -420.f + 30.f * float(i % 20), 0});
        auto* e = go->AddComponent<Dummy>();
        e->walked = float(i);
        enemies.push_back(e);
    }
    BattleHooks::Get().forEachEnemy = [&enemies](const BattleHooks::EnemyVisitor& visit) {
        for (Dummy* e : enemies) visit(*e);
    };
    mgr->LoadData();
    mgr->SetFrenzyTime(GameConstance::frenzyMaxTime);
    // Warm up: pools grow to what the fight needs.
    for (int i = 0; i < 600; ++i) {
        engine.Frame(1 / 60.f, false);
        InvokeFunc::_HandleInvokeFuncs();
        mgr->SetFrenzyTime(GameConstance::frenzyMaxTime);
    }
    const long before = g_allocs.load();
    long frames = 0;
    for (auto _ : state) {
        engine.Frame(1 / 60.f, false);
        InvokeFunc::_HandleInvokeFuncs();
        mgr->SetFrenzyTime(GameConstance::frenzyMaxTime);
        frames++;
    }
    state.counters["allocs_per_frame"] =
        double(g_allocs.load() - before) / double(frames ? frames : 1);
    state.counters["bullet_pools"] = double(bullets->transform().childCount());
    eng::TemplateLoader::ClearCache();
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
