#pragma once
// The whole game as a benchmark fixture: the real scene, tables, templates and main screen,
// built from a preset in a fresh data folder, on the headless platform (or the window when
// asked). Optional load: frenzy held on and a number of walking enemies of one kind kept
// on the path (a killed or escaped one is replaced by a new one at the path's start).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "app/Preset.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/sdl/SdlWindowPlatform.h"
#include "engine/core/Context.h"
#include "engine/core/Settings.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "game/battle/DefenderManager.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemySpawner.h"
#include "game/battle/GamePlay.h"
#include "game/tables/GameConstance.h"

namespace bench {

struct BattleLoad {
    std::string preset;    // JSON, as --preset takes it
    int enemies = 0;       // kept walking; 0 leaves the waves as the game makes them
    int enemyId = 120;     // the kind kept walking
    bool frenzy = false;   // frenzy held on
    bool noWaves = false;  // the spawner is stopped: the main screen at rest
    bool window = false;   // the window's renderer instead of the software one
};

// Twelve high defenders at the last level, the tutorial done.
inline const char* kHighBoard =
    R"({"noviceGuideId": -1, "level": 120, "coins": "999999999999999999999",
    "grid": [109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120], "maxDefenderId": 120})";

class BenchGame {
  public:
    explicit BenchGame(const BattleLoad& load) : m_load(load) {
        m_dir = std::filesystem::temp_directory_path() /
                ("ramparts-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        std::ofstream(m_dir / "preset.json") << load.preset;
        eng::Settings::Load();
        if (load.window)
            m_platform = std::make_unique<eng::SdlWindowPlatform>(450, 800);
        else
            m_platform = std::make_unique<eng::HeadlessPlatform>(450, 800);
        app::Options o;
        o.headless = !load.window;
        m_engine = std::make_unique<eng::Engine>(
            m_platform.get(), std::make_unique<eng::SimulatedWallClock>(1766400000.0), 3);
        m_render = std::make_unique<eng::RenderSystem>(*m_platform);
        app::RegisterAllComponents();
        app::AddGameSystems(*m_engine, o);
        m_engine->AddSystem(m_render.get());
        app::BuildScene(*m_engine, o, m_dir.string());
        app::ApplyPreset((m_dir / "preset.json").string());
    }
    ~BenchGame() {
        app::Shutdown(*m_engine);
        m_engine->RemoveSystem(m_render.get());
        app::RemoveGameSystems(*m_engine);
        m_engine->scene().Clear();
        m_render.reset();
        m_engine.reset();
        m_platform.reset();
        std::filesystem::remove_all(m_dir);
    }

    eng::Engine& engine() { return *m_engine; }
    eng::RenderSystem& render() { return *m_render; }

    // One frame of 1/60 s with the load kept up.
    void Frame(bool draw) {
        KeepLoad();
        m_engine->Frame(1 / 60.f, draw);
    }
    // Frames until the main screen is up and the load has built up (pools grown).
    void WarmUp(int frames, bool draw) {
        for (int i = 0; i < frames; ++i) Frame(draw);
    }
    int EnemiesWalking() const {
        EnemySpawner* s = Spawner();
        return s ? int(s->enemys.size()) : 0;
    }

  private:
    EnemySpawner* Spawner() const {
        GamePlay* gp = GamePlay::Instance();
        return gp ? gp->enemySpawner.Get() : nullptr;
    }
    void KeepLoad() {
        if (m_load.frenzy)
            if (DefenderManager* m = DefenderManager::Instance())
                m->SetFrenzyTime(GameConstance::frenzyMaxTime);
        EnemySpawner* s = Spawner();
        if (!s) return;
        if (m_load.noWaves) {
            s->snum = 0;
            return;
        }
        if (m_load.enemies <= 0) return;
        s->snum = 1;  // the wave never runs out
        s->st = 0;    // the game's own spawns are replaced by the kept count
        // One new walker every few frames so they spread along the path.
        if (++m_sinceSpawn >= 6 && int(s->enemys.size()) < m_load.enemies) {
            m_sinceSpawn = 0;
            s->CreateEnemy(m_load.enemyId, false);
        }
    }

    eng::ScopedContext m_context;
    BattleLoad m_load;
    std::filesystem::path m_dir;
    std::unique_ptr<eng::IPlatform> m_platform;
    std::unique_ptr<eng::Engine> m_engine;
    std::unique_ptr<eng::RenderSystem> m_render;
    int m_sinceSpawn = 0;
};

}  // namespace bench
