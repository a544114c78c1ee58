// Cost of one tween pass: 2,000 running tweens advanced by one 60 Hz frame. Three mixes:
// plain float tweens, transform moves (the common case on screen), and a mix of moves,
// additive turns, shakes and looping sequences like the interface runs.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/anim/TransformTweens.h"
#include "engine/anim/TweenManager.h"
#include "engine/anim/Tweens.h"
#include "engine/scene/Engine.h"

namespace {
using namespace eng;

constexpr int kTweens = 2000;

struct World {
    ScopedContext ctx;
    Engine engine{nullptr, std::make_unique<SimulatedWallClock>(0.0), 1};
    std::vector<float> values = std::vector<float>(kTweens);
    std::vector<Transform*> transforms;
    World() {
        TweenManager::Install(engine);
        for (int i = 0; i < kTweens; ++i)
            transforms.push_back(&engine.scene().CreateGameObject("o")->transform());
    }
    void Run(benchmark::State& state) {
        TweenManager& m = TweenManager::Current();
        m.Advance(1 / 60.f);  // every tween started
        for (auto _ : state) m.Advance(1 / 60.f);
        state.counters["roots"] = double(m.ActiveCount());
        state.SetItemsProcessed(state.iterations() * kTweens);
    }
};

void BM_FloatTweens(benchmark::State& state) {
    World w;
    for (int i = 0; i < kTweens; ++i) {
        float* v = &w.values[size_t(i)];
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 0.5f + 0.001f * float(i))
            .SetLoops(-1, LoopType::Yoyo);
    }
    w.Run(state);
}
BENCHMARK(BM_FloatTweens)->Unit(benchmark::kMicrosecond);

void BM_TransformMoves(benchmark::State& state) {
    World w;
    for (int i = 0; i < kTweens; ++i)
        TransformTweens::MoveLocal(*w.transforms[size_t(i)], {100, float(i)}, 0.7f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    w.Run(state);
}
BENCHMARK(BM_TransformMoves)->Unit(benchmark::kMicrosecond);

void BM_InterfaceMix(benchmark::State& state) {
    World w;
    // 2,000 tweens in all: per object a move, a turn, a shake, or a sequence of two tweens
    // that together with the sequence count as three.
    int made = 0;
    for (int i = 0; made < kTweens; ++i) {
        Transform& t = *w.transforms[size_t(i)];
        switch (i % 4) {
            case 0:
                TransformTweens::MoveLocal(t, {5, 5}, 0.4f).SetLoops(-1, LoopType::Yoyo);
                made += 1;
                break;
            case 1:
                TransformTweens::RotateBy(t, 360, 1.2f).SetEase(Ease::Linear).SetLoops(-1);
                made += 1;
                break;
            case 2:
                TransformTweens::ShakeScale(t, {0.2f, 0.2f, 0}, 0.5f).SetLoops(-1);
                made += 1;
                break;
            default: {
                Sequence s = Tweens::MakeSequence();
                s.Append(TransformTweens::Scale(t, 1.2f, 0.5f).SetEase(Ease::InOutSine))
                    .Append(TransformTweens::Scale(t, 1.f, 0.5f).SetEase(Ease::InOutSine))
                    .AppendInterval(0.5f)
                    .SetLoops(-1);
                made += 3;
            }
        }
    }
    w.Run(state);
}
BENCHMARK(BM_InterfaceMix)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
