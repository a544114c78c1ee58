#pragma once
// A fresh context and engine per test with the tween manager installed; frames of 1/8 s
// (exact in binary, so times add up without rounding).
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/TweenManager.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

struct TweenFixture : ::testing::Test {
    static constexpr float kDt = 0.125f;
    eng::ScopedContext ctx;
    eng::Engine engine{nullptr, std::make_unique<eng::SimulatedWallClock>(1000.0), 7};

    TweenFixture() {
        eng::TweenManager::Install(engine);
        eng::EngineLog::ClearRecent();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kDt, false);
    }
    // A float the tweens can drive.
    struct Value {
        float v = 0;
        std::function<float()> get() {
            return [this] { return v; };
        }
        std::function<void(float)> set() {
            return [this](float x) { v = x; };
        }
    };
    eng::Tween To(Value& val, float end, float duration) {
        return eng::Tweens::To(val.get(), val.set(), end, duration);
    }
};
