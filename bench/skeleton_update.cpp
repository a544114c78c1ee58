// Cost of one frame of 200 unit bodies: idles and walks without events, attacks with a shot
// event heard by a listener. Silent frames (a headless run nobody draws) only advance the
// tracks and fire the events; drawn frames also write every body's pose onto its sprite.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/PendingLooks.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"

namespace {
using namespace eng;

constexpr int kBodies = 200;

struct Bodies {
    ScopedContext ctx;
    Engine engine{nullptr, std::make_unique<SimulatedWallClock>(0.0), 1};
    long shots = 0;
    Bodies() {
        const char* plays[] = {"normal", "walk", "attack"};
        for (int i = 0; i < kBodies; ++i) {
            GameObject* go = engine.scene().CreateGameObject("body");
            go->AddComponent<SpriteRenderer>()->size = {80, 80};
            auto* s = go->AddComponent<SkeletonAnimation>();
            s->animations = {{"normal", 1.2f, true, {}, SkeletonPose::Auto},
                             {"walk", 0.6f, true, {}, SkeletonPose::Auto},
                             {"attack", 0.8f, true, {{"AttackShoot", 0.4f}}, SkeletonPose::Auto}};
            s->AddEventListener([this](const SkeletonTrackEntry&, const std::string&) { ++shots; });
            s->SetAnimation(0, plays[i % 3], true);
        }
        engine.Frame(1 / 60.f, false);  // every body started
    }
};

void BM_SilentFrames(benchmark::State& state) {
    Bodies b;
    for (auto _ : state) b.engine.Frame(1 / 60.f, false);
    state.counters["shots"] = double(b.shots);
    state.SetItemsProcessed(state.iterations() * kBodies);
}
BENCHMARK(BM_SilentFrames)->Unit(benchmark::kMicrosecond);

void BM_DrawnFrames(benchmark::State& state) {
    Bodies b;
    for (auto _ : state) {
        b.engine.Frame(1 / 60.f, false);
        PendingLooks::Current().ApplyAll();  // what the render system does before it draws
    }
    state.SetItemsProcessed(state.iterations() * kBodies);
}
BENCHMARK(BM_DrawnFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
