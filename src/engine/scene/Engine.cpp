/*
 * Drives one run by advancing input, clocks, scene and systems in a fixed sequence each frame.
 * Construction makes the engine current for its context and destruction restores the previous one,
 * so nested engines should end in reverse order. Systems are held as bare pointers and must
 * outlive their registration.
 */
#include "engine/scene/Engine.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace eng {

Engine::Engine(IPlatform* platform, std::unique_ptr<WallClock> wallClock, uint64_t seed)
    : m_platform(platform), m_wall(std::move(wallClock)), m_random(seed) {
    if (!m_wall) m_wall = std::make_unique<SystemWallClock>();
    m_prevEngine = Context::Current().engine;
    Context::Current().engine = this;
}

Engine::~Engine() {
    // Emptying the scene comes first, so teardown code can still reach this engine through
    // Current().
    m_scene.Clear();
    if (Context::Current().engine == this) Context::Current().engine = m_prevEngine;
}

Engine& Engine::Current() {
    return *Context::Current().engine;
}
Engine* Engine::TryCurrent() {
    return Context::Current().engine;
}

IRenderer* Engine::renderer() {
    return m_platform ? &m_platform->Renderer() : nullptr;
}
int Engine::screenWidth() const {
    return m_platform ? m_platform->Width() : m_screenW;
}
int Engine::screenHeight() const {
    return m_platform ? m_platform->Height() : m_screenH;
}

void Engine::AddSystem(IFrameSystem* system) {
    m_systems.push_back(system);
    // The sort is stable: systems of equal priority keep the order they were added in.
    std::stable_sort(m_systems.begin(), m_systems.end(), [](IFrameSystem* a, IFrameSystem* b) {
        return a->Priority() < b->Priority();
    });
}

void Engine::RemoveSystem(IFrameSystem* system) {
    m_systems.erase(std::remove(m_systems.begin(), m_systems.end(), system), m_systems.end());
}

void Engine::DeliverQuit() {
    if (m_quitDelivered) return;
    // Set before the broadcast, so a handler that asks for quit again does not start a second one.
    m_quitDelivered = true;
    m_scene.BroadcastQuit();
}

void Engine::Frame(float realDt, bool render) {
    // (1) platform events
    m_input.BeginFrame();
    AppEvents events;
    if (m_platform) m_platform->PollEvents(m_input, events);
    if (m_inputHook) m_inputHook(m_input, events);
    // Only a change of state is broadcast: a second pause report in a row reaches onAppEvents but
    // not the components. When one frame brings both, pause is told first and the engine ends up
    // unpaused.
    if (events.pause && !m_paused) {
        m_paused = true;
        m_scene.BroadcastPause(true);
    }
    if (events.resume && m_paused) {
        m_paused = false;
        m_scene.BroadcastPause(false);
    }
    if (events.quit) {
        DeliverQuit();
        m_quitRequested = true;
    }
    if (onAppEvents && (events.pause || events.resume || events.quit)) onAppEvents(events);

    m_frameClock.Advance(realDt);
    m_wall->OnFrame(m_frameClock.unscaledDeltaTime());
    const float dt = m_frameClock.deltaTime();

    // (2)+(3) starts, then updates; early components (negative order) come first in the list
    m_scene.RunStarts();
    m_scene.RunUpdates(dt);
    // (4) tweens, animations, invokes and routines
    for (size_t i = 0; i < m_systems.size(); ++i) m_systems[i]->OnPostUpdate(dt);
    m_scene.AdvanceInvokesAndRoutines(dt);
    // (5) late updates and end-of-frame work
    m_scene.RunLateUpdates(dt);
    m_scene.RunEndOfFrameRoutines(dt);
    for (size_t i = 0; i < m_systems.size(); ++i)
        m_systems[i]->OnEndOfFrame(m_frameClock.unscaledDeltaTime());
    // (6) render
    if (render && m_platform) {
        // Drawing comes before the queued destroys are committed, so objects waiting in that queue
        // still exist while systems draw.
        IRenderer& r = m_platform->Renderer();
        for (size_t i = 0; i < m_systems.size(); ++i) m_systems[i]->OnRender(r);
        r.Present();
    }
    // (7) queued destroys
    m_scene.CommitDestroys();
}

}  // namespace eng
