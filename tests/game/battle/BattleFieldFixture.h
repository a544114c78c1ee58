#pragma once
// A fresh battlefield for the battle tests: context, engine on a simulated clock with a
// 640 x 1136 screen (world = screen - (320, 568) with the battle camera), in-memory save,
// the shipped tables, the components, the wall-clock pump and "Battle/Battlefield".
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/TweenManager.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/scene/Engine.h"
#include "game/RegisterGameComponents.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/DefenderManager.h"
#include "game/battle/EnemySpawner.h"
#include "game/battle/GamePlay.h"
#include "game/core/InvokeFunc.h"
#include "game/state/GameData.h"
#include "support/StateFixture.h"

namespace battletest {

struct Pump : eng::Component {
    void Update(float) override { InvokeFunc::_HandleInvokeFuncs(); }
    int ExecutionOrder() const override { return -1000; }
};

struct BattleFieldFixture : ::testing::Test {
    eng::ScopedContext ctx;
    eng::SimulatedWallClock* clock = new eng::SimulatedWallClock(1709942400.0);
    eng::Engine engine{nullptr, std::unique_ptr<eng::WallClock>(clock)};
    eng::Scene& scene = engine.scene();
    GamePlay* gp = nullptr;
    EnemySpawner* spawner = nullptr;

    void SetUp() override {
        testutil::UseTestSettings();
        RegisterGameComponents();
        engine.SetScreenSize(640, 1136);
        eng::TweenManager::Install(engine);
        scene.CreateGameObject("pump")->AddComponent<Pump>();
        BattleHooks::Get().forEachEnemy = GamePlay::ForEachEnemy;
        // Tutorial over, so the spawner runs.
        eng::GameObject* field = eng::TemplateLoader::Instantiate(scene, "Battle/Battlefield");
        gp = field->GetComponent<GamePlay>();
        spawner = gp->enemySpawner.Get();
        // Waves only: no automatic defenders arriving.
        gp->defenderManager->SetEnabled(false);
        GameData::setNoviceGuideID(100);
    }
    void Frames(int n, float dt = 1 / 60.f) {
        for (int i = 0; i < n; ++i) engine.Frame(dt, false);
    }
    // Frames of `dt` until `done` or `limit` frames; the number run, -1 on the limit.
    int FramesUntil(const std::function<bool()>& done, int limit, float dt = 1 / 60.f) {
        for (int i = 1; i <= limit; ++i) {
            engine.Frame(dt, false);
            if (done()) return i;
        }
        return -1;
    }
    static eng::Vec2 ScreenOf(eng::Vec2 world) { return {world.x + 320, world.y + 568}; }
    void Press(eng::Vec2 screen) {
        engine.SetInputHook([screen](eng::Input& in, eng::AppEvents&) { in.PointerDown(screen); });
        Frames(1);
        engine.SetInputHook(nullptr);
    }
    void Release(eng::Vec2 screen) {
        engine.SetInputHook([screen](eng::Input& in, eng::AppEvents&) { in.PointerUp(screen); });
        Frames(1);
        engine.SetInputHook(nullptr);
    }
};

}  // namespace battletest
