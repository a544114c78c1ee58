#pragma once
// The frames of a run: the script's actions, one engine frame, the clocks moved on, the
// shots taken. It ends at --frames, on quit, after --duration, or (headless, without a
// duration or a simulated player) when the script is done (a second later) or after 600
// frames without a script.
#include <functional>
#include <string>

#include "app/AutoPlayer.h"
#include "app/Options.h"
#include "app/RunDevices.h"
#include "app/ScriptRunner.h"
#include "app/Timeline.h"
#include "engine/scene/Engine.h"

namespace app {

class FrameLoop {
  public:
    struct Result {
        long frames = 0;
        double simSeconds = 0;  // game time, each frame's step clamped as the frame clock does
    };
    using SaveShot = std::function<void(const std::string& file)>;
    // Called after every frame with the frames run and the simulated seconds so far (time
    // away included); benchmarks time a long run's hours through it.
    using FrameHook = std::function<void(long frames, double simSeconds)>;

    FrameLoop(const Options& options, eng::Engine& engine, RunDevices& devices,
              ScriptRunner& runner, bool haveScript, std::string& pendingShot, SaveShot saveShot)
        : m_o(options),
          m_engine(engine),
          m_devices(devices),
          m_runner(runner),
          m_haveScript(haveScript),
          m_pendingShot(pendingShot),
          m_saveShot(std::move(saveShot)) {}

    // A simulated player and a timeline, both optional; a player runs until --frames or
    // --duration.
    void Attach(AutoPlayer* player, Timeline* timeline) {
        m_player = player;
        m_timeline = timeline;
    }
    void OnFrame(FrameHook hook) { m_onFrame = std::move(hook); }
    Result Run();

  private:
    bool Done(long frame, double simSeconds);
    const Options& m_o;
    eng::Engine& m_engine;
    RunDevices& m_devices;
    ScriptRunner& m_runner;
    bool m_haveScript;
    std::string& m_pendingShot;
    SaveShot m_saveShot;
    double m_scriptEnd = -1;
    AutoPlayer* m_player = nullptr;
    Timeline* m_timeline = nullptr;
    FrameHook m_onFrame;
};

}  // namespace app
