/*
 * Builds a game step by step and takes it down again, with two flags recording how far the build
 * got. The destructor and a failed constructor share TearDown, which undoes only the steps those
 * flags and the engine pointer show as done. Settings are loaded before the devices and the
 * engine, and the preset is applied once the scene stands. Faults from the settings and the
 * assembly leave as RunError with an exit code.
 */
#include "app/GameSession.h"

#include "app/GameSetup.h"
#include "app/Preset.h"
#include "app/RunError.h"
#include "engine/core/Settings.h"
#include "engine/render/ArtDiskCache.h"
#include "game/state/PlayerSettings.h"

namespace app {

GameSession::GameSession(const Options& o, const Setup& setup) {
    if (setup.runFiles) {
        m_log.emplace(setup.dataDir + "/log.txt");
        eng::ArtDiskCache::UseFolder(ArtCacheDir(setup.dataDir));
    }
    try {
        eng::Settings::Load();
    } catch (const eng::SettingsError& e) {
        throw RunError(1, e.what());
    }
    m_devices = RunDevices::Make(o);
    try {
        // The engine takes over the wall clock, so m_devices.wall is empty from here on; the
        // platform stays with m_devices and must outlive the engine.
        m_engine = std::make_unique<eng::Engine>(m_devices.platform.get(),
                                                 std::move(m_devices.wall), o.seed);
        m_render = std::make_unique<eng::RenderSystem>(*m_devices.platform);
        RegisterAllComponents();
        AddGameSystems(*m_engine, o);
        m_engine->AddSystem(m_render.get());
        m_systemsAdded = true;
        BuildScene(*m_engine, o, setup.dataDir);
        PlayerSettings::RestoreWindow(*m_devices.platform, o.windowGiven ? o.windowWidth : 0,
                                      o.windowGiven ? o.windowHeight : 0);
        if (!o.preset.empty()) ApplyPreset(o.preset);
        m_started = true;
    } catch (const RunError&) {
        // A constructor that throws never gets its destructor run, so the partly built game is
        // taken down here.
        TearDown();
        throw;
    } catch (const std::exception& e) {
        TearDown();
        // A bad preset is a bad command line; bad shipped data is a failed start.
        throw RunError(dynamic_cast<const PresetError*>(&e) ? 2 : 1, e.what());
    }
}

GameSession::~GameSession() {
    TearDown();
}

void GameSession::Redraw() {
    // Calls the renderer alone, so no game time passes and the state stays as it was.
    m_render->OnRender(m_devices.platform->Renderer());
}

void GameSession::TearDown() {
    // Without an engine there is nothing to undo, which also makes a second call harmless.
    if (!m_engine) return;
    // The store is flushed and the platform's services stopped while the scene still stands.
    if (m_started) {
        PlayerSettings::KeepWindow(*m_devices.platform);
        Shutdown(*m_engine);
    }
    if (m_systemsAdded) {
        // The engine was given a plain pointer to the renderer, so it has to let go before the
        // renderer is destroyed.
        m_engine->RemoveSystem(m_render.get());
        RemoveGameSystems(*m_engine);
    }
    if (m_started) m_engine->scene().Clear();
    m_render.reset();
    m_engine.reset();
    // Goes last, since the renderer and the engine were both built on this platform.
    m_devices = RunDevices{};
    m_started = m_systemsAdded = false;
}

}  // namespace app
