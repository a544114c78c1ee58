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

#include "app/GameSession.h"
#include "app/Options.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "game/battle/DefenderManager.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemySpawner.h"
#include "game/battle/GamePlay.h"
#include "game/progression/NewDefenderShowWindow.h"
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
        app::Options o;
        o.headless = !load.window;
        o.startTime = 1766400000.0;
        o.seed = 3;
        o.preset = (m_dir / "preset.json").string();
        m_session = std::make_unique<app::GameSession>(
            o, app::GameSession::Setup{m_dir.string(), /*runFiles=*/false});
    }
    ~BenchGame() {
        m_session.reset();
        std::filesystem::remove_all(m_dir);
    }

    eng::Engine& engine() { return m_session->engine(); }
    eng::RenderSystem& render() { return m_session->render(); }

    // One frame of 1/60 s with the load kept up.
    void Frame(bool draw) {
        KeepLoad();
        engine().Frame(1 / 60.f, draw);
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
        // The preset's best defender is announced once the main screen shows; the load is the
        // main screen itself.
        if (NewDefenderShowWindow* w = NewDefenderShowWindow::Instance())
            if (w->gameObject().activeSelf()) w->closewindow();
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

    BattleLoad m_load;
    std::filesystem::path m_dir;
    std::unique_ptr<app::GameSession> m_session;
    int m_sinceSpawn = 0;
};

}  // namespace bench
