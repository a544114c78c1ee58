// Engine overhead of one frame: 1,000 objects, 2,000 components with trivial updates.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/scene/Engine.h"

namespace {
// Measures engine frames with no platform and no drawing, using a component whose updates only
// bump a counter, so nearly all the time is the engine's own. One scene is fully active, one is
// largely switched off with objects toggling, and a last benchmark resolves a single handle
// without running frames.
struct Tick : eng::Component {
    int n = 0;
    void Update(float) override { n++; }
    void LateUpdate(float) override { n++; }
};

void BM_EngineFrame(benchmark::State& state) {
    eng::ScopedContext ctx;
    eng::Engine engine(nullptr, std::make_unique<eng::SimulatedWallClock>(1.7e9));
    for (int i = 0; i < 1000; ++i) {
        // Every tenth object becomes a root and the next nine its children: 0 is a root, 1 to 9
        // hang under it, 10 starts the next group. That gives 100 roots.
        eng::Transform* parent = i % 10 ? &engine.scene().roots().back()->transform() : nullptr;
        eng::GameObject* go = engine.scene().CreateGameObject("o", parent);
        go->AddComponent<Tick>();
        go->AddComponent<Tick>();
    }
    // One untimed frame first, so work done only on a first frame stays out of the result.
    engine.Frame(1 / 60.f, false);
    for (auto _ : state) engine.Frame(1 / 60.f, false);
    state.counters["components"] = double(engine.scene().componentCount());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// A scene of mostly inactive objects, as a game with pooled enemies and closed windows has:
// 1,000 objects, four in five of them switched off, and ten objects toggled every frame.
void BM_EngineFrameMostlyInactive(benchmark::State& state) {
    eng::ScopedContext ctx;
    eng::Engine engine(nullptr, std::make_unique<eng::SimulatedWallClock>(1.7e9));
    std::vector<eng::GameObject*> objects;
    for (int i = 0; i < 1000; ++i) {
        eng::GameObject* go = engine.scene().CreateGameObject("o");
        go->AddComponent<Tick>();
        go->AddComponent<Tick>();
        objects.push_back(go);
    }
    engine.Frame(1 / 60.f, false);
    for (size_t i = 0; i < objects.size(); ++i)
        if (i % 5) objects[i]->SetActive(false);
    size_t next = 1;
    for (auto _ : state) {
        for (int k = 0; k < 10; ++k) {
            eng::GameObject* go = objects[next];
            go->SetActive(!go->activeSelf());
            // Steps by two and wraps: 1, 3, 5 up to 997, then 2, 4 up to 998, then 3 again. The
            // index never exceeds 998, inside the 1000 objects.
            next = next % 997 + 2;
        }
        engine.Frame(1 / 60.f, false);
    }
}
BENCHMARK(BM_EngineFrameMostlyInactive)->Unit(benchmark::kMicrosecond);

void BM_HandleResolve(benchmark::State& state) {
    eng::ScopedContext ctx;
    eng::Engine engine(nullptr, std::make_unique<eng::SimulatedWallClock>(1.7e9));
    // The object stays alive throughout, so this times the successful lookup.
    eng::Handle<eng::GameObject> h(engine.scene().CreateGameObject("x"));
    for (auto _ : state) benchmark::DoNotOptimize(h.Get());
}
BENCHMARK(BM_HandleResolve);
}  // namespace

BENCHMARK_MAIN();
