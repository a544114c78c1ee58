// Engine overhead of one frame: 1,000 objects, 2,000 components with trivial updates.
#include <benchmark/benchmark.h>

#include "engine/scene/Engine.h"

namespace {
struct Tick : eng::Component {
    int n = 0;
    void Update(float) override { n++; }
    void LateUpdate(float) override { n++; }
};

void BM_EngineFrame(benchmark::State& state) {
    eng::ScopedContext ctx;
    eng::Engine engine(nullptr, std::make_unique<eng::SimulatedWallClock>(1.7e9));
    for (int i = 0; i < 1000; ++i) {
        eng::Transform* parent = i % 10 ? &engine.scene().roots().back()->transform() : nullptr;
        eng::GameObject* go = engine.scene().CreateGameObject("o", parent);
        go->AddComponent<Tick>();
        go->AddComponent<Tick>();
    }
    engine.Frame(1 / 60.f, false);
    for (auto _ : state) engine.Frame(1 / 60.f, false);
    state.counters["components"] = double(engine.scene().componentCount());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_HandleResolve(benchmark::State& state) {
    eng::ScopedContext ctx;
    eng::Engine engine(nullptr, std::make_unique<eng::SimulatedWallClock>(1.7e9));
    eng::Handle<eng::GameObject> h(engine.scene().CreateGameObject("x"));
    for (auto _ : state) benchmark::DoNotOptimize(h.Get());
}
BENCHMARK(BM_HandleResolve);
}  // namespace

BENCHMARK_MAIN();
