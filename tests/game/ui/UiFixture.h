#pragma once
// A fresh run for interface tests: context, engine on a simulated clock with a 640 x 1136
// screen (one canvas unit per pixel), tweens, the component registrations, English texts,
// the interface root from its template and the scheduled-call pump.
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/TweenManager.h"
#include "engine/core/Log.h"
#include "engine/resources/TemplateBuilder.h"
#include "engine/scene/Engine.h"
#include "game/RegisterGameComponents.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/core/InvokeFunc.h"
#include "game/ui/RegisterGameUi.h"
#include "game/ui/UIRoot.h"

namespace uitest {

// Pumps the wall-clock calls each frame, as the root component does.
struct Pump : eng::Component {
    void Update(float) override { InvokeFunc::_HandleInvokeFuncs(); }
    int ExecutionOrder() const override { return -1000; }
};

struct UiFixture : ::testing::Test {
    // A platform, when given, measures the texts (and sets the screen size).
    explicit UiFixture(eng::IPlatform* platform = nullptr)
        : engine{platform, std::make_unique<eng::SimulatedWallClock>(1000.0)} {}

    eng::ScopedContext ctx;
    eng::Engine engine;
    eng::Scene& scene = engine.scene();
    UIRoot* root = nullptr;

    void SetUp() override {
        RegisterGameComponents();
        engine.SetScreenSize(640, 1136);
        eng::TweenManager::Install(engine);
        GameLocalizationWrap::LoadLanguageResource("en");
        GameLocalizationWrap::SelectLanguage("en");
        scene.CreateGameObject("pump")->AddComponent<Pump>();
        root = UIRoot::CreateRoot(scene);
        eng::EngineLog::ResetCounts();
    }
    // A window kept across frames is kept by handle: closed, or already destroyed.
    template <class T>
    static bool ClosedOrGone(const eng::Handle<T>& h) {
        T* w = h.Get();
        return !w || w->closed();
    }
    void Frames(int n, float dt = 1 / 60.f) {
        for (int i = 0; i < n; ++i) engine.Frame(dt, false);
    }
    // Runs frames until `done` or `limit` frames; the number run.
    int FramesUntil(const std::function<bool()>& done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            engine.Frame(1 / 60.f, false);
            if (done()) return i;
        }
        return -1;
    }
    // Presses at `p` (screen pixels, y up) in one frame and releases in the next.
    void Tap(eng::Vec2 p) {
        engine.SetInputHook([p](eng::Input& in, eng::AppEvents&) { in.PointerDown(p); });
        Frames(1);
        engine.SetInputHook([p](eng::Input& in, eng::AppEvents&) { in.PointerUp(p); });
        Frames(1);
        engine.SetInputHook(nullptr);
    }
    // An object with a rectangle under `parent` (the root canvas when null).
    eng::GameObject* MakeRect(const std::string& name, eng::Vec2 size,
                              eng::Transform* parent = nullptr);
};

}  // namespace uitest
