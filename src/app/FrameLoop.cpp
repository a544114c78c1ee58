/*
 * Runs the game one frame at a time until an end condition holds, checked before each frame.
 * Within a frame the simulated player decides first, the timeline samples, the script runner acts
 * and then the engine advances, so input given this frame is there when the engine runs. Game time
 * is summed separately from real time, and a player's time away is added on top wherever a total
 * is needed.
 */
#include "app/FrameLoop.h"

#include <algorithm>

#include "engine/backend/headless/HeadlessPlatform.h"

namespace app {

bool FrameLoop::Done(long frame, double simSeconds) {
    // Tested before the frame runs, so a limit of 0 frames runs none.
    if (m_o.frames && frame >= *m_o.frames) return true;
    if (m_engine.quitRequested()) return true;
    const double total = m_player ? m_player->simSeconds(simSeconds) : simSeconds;
    if (m_o.duration && total >= *m_o.duration) return true;
    // A simulated player or a duration sets the end: no script or frame count stops it sooner.
    if (m_player || m_o.duration) return false;
    if (!m_o.headless || m_o.frames) return false;
    if (!m_haveScript) return frame >= 600;
    if (!m_runner.finished()) return false;
    // Remembers the first moment the script was seen finished; -1 means not yet. A script done at
    // 4.0 seconds ends the run at 5.0, leaving its last actions time to play out.
    if (m_scriptEnd < 0) m_scriptEnd = simSeconds;
    return simSeconds - m_scriptEnd >= 1.0;
}

FrameLoop::Result FrameLoop::Run() {
    eng::IPlatform& platform = *m_devices.platform;
    const double fixedDt = m_o.dt ? *m_o.dt : 1.0 / 60.0;
    double lastReal = platform.RealTime();
    Result r;
    for (; !Done(r.frames, r.simSeconds); ++r.frames) {
        double dt = fixedDt;
        const double frameStart = platform.RealTime();
        // Only a windowed run without a given step measures real time, and its first frame has no
        // earlier one to measure from. Other runs use the same step every frame.
        if (!m_o.headless && !m_o.dt) dt = r.frames == 0 ? 1.0 / 60.0 : frameStart - lastReal;
        lastReal = frameStart;
        if (m_player) m_player->Step(r.simSeconds);
        if (m_timeline)
            m_timeline->Sample(m_player ? m_player->simSeconds(r.simSeconds) : r.simSeconds,
                               m_player ? m_player->counts() : PlayCounts{});
        m_runner.Step(r.simSeconds);
        // Worked out after the runner's step, because a script action may just have asked for a
        // shot.
        const bool drawn = !m_o.headless || !m_pendingShot.empty();
        m_engine.Frame(float(dt), drawn);
        if (m_devices.headless) m_devices.headless->AdvanceRealTime(dt);
        // Must use the frame clock's clamp, or a long stall would put this sum ahead of the game's
        // own time.
        r.simSeconds += std::min(dt, double(eng::FrameClock::kMaxDelta));
        if (!m_pendingShot.empty()) {
            m_saveShot(m_pendingShot);
            m_pendingShot.clear();
        }
        if (m_onFrame)
            m_onFrame(r.frames + 1, m_player ? m_player->simSeconds(r.simSeconds) : r.simSeconds);
        if (!m_o.headless) platform.WaitForNextFrame(frameStart, m_engine.targetFrameRate);
    }
    if (m_timeline)
        m_timeline->Finish(m_player ? m_player->simSeconds(r.simSeconds) : r.simSeconds,
                           m_player ? m_player->counts() : PlayCounts{});
    return r;
}

}  // namespace app
