#pragma once
// One game, assembled and taken down in one place: its run context, the data folder's log
// and art cache, the settings, the platform and wall clock, the engine with its systems and
// renderer, and the scene with the game's state loaded and the preset written. The command
// line's run, the benchmarks and the scenario tests all play through one; it lives as long
// as that game, and its destructor takes the game down in reverse order (the quit steps, a
// clean quit, are the caller's: Engine::DeliverQuit).
#include <memory>
#include <optional>
#include <string>

#include "app/LogFile.h"
#include "app/Options.h"
#include "app/RunDevices.h"
#include "engine/core/Context.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"

namespace app {

class GameSession {
  public:
    struct Setup {
        std::string dataDir;
        // log.txt in the data folder and the drawn-art cache between starts; a benchmark
        // leaves both out so each run draws what it measures.
        bool runFiles = true;
    };

    // Throws RunError: 1 for bad settings, shipped data or a platform that cannot start,
    // 2 for a bad preset.
    GameSession(const Options& options, const Setup& setup);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    eng::Engine& engine() { return *m_engine; }
    eng::RenderSystem& render() { return *m_render; }
    RunDevices& devices() { return m_devices; }
    // Draws the current state once more into the screenshot renderer.
    void Redraw();

  private:
    void TearDown();

    eng::ScopedContext m_context;
    std::optional<LogFile> m_log;
    RunDevices m_devices;
    std::unique_ptr<eng::Engine> m_engine;
    std::unique_ptr<eng::RenderSystem> m_render;
    bool m_systemsAdded = false;
    bool m_started = false;
};

}  // namespace app
