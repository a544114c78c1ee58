#pragma once
// A fresh run for interface tests: context, engine on a simulated clock, the component
// registrations, an interface root and the scheduled-call pump.
#include <gtest/gtest.h>

#include "engine/resources/TemplateBuilder.h"
#include "engine/scene/Engine.h"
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
    eng::ScopedContext ctx;
    eng::Engine engine{nullptr, std::make_unique<eng::SimulatedWallClock>(1000.0)};
    eng::Scene& scene = engine.scene();

    void SetUp() override {
        RegisterGameUiComponents();
        engine.SetScreenSize(640, 1136);
        scene.CreateGameObject("pump")->AddComponent<Pump>();
    }
    // A bare interface root (tests that need no canvas).
    UIRoot* MakeBareRoot() {
        eng::TemplateBuilder("UIRoot").Component("UIRoot").Register(UIRoot::kTemplate);
        return UIRoot::CreateRoot(scene);
    }
    void Frames(int n, float dt = 1 / 60.f) {
        for (int i = 0; i < n; ++i) engine.Frame(dt, false);
    }
};

}  // namespace uitest
