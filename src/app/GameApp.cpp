#include "app/GameApp.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>

#include "app/AutoPlayer.h"
#include "app/DataCheck.h"
#include "app/FrameLoop.h"
#include "app/GameSession.h"
#include "app/GameSetup.h"
#include "app/RunError.h"
#include "app/RunPlan.h"
#include "app/RunReport.h"
#include "app/Screenshot.h"
#include "app/ScriptHooks.h"
#include "app/ScriptRunner.h"
#include "app/Timeline.h"
#include "engine/core/Log.h"
#include "engine/storage/PrefStore.h"

namespace app {
namespace {

int Fail(const std::string& message, int code) {
    std::fprintf(stderr, "ramparts: %s\n", message.c_str());
    return code;
}

}  // namespace

int RunGame(const Options& o, const FrameLoop::FrameHook& onFrame) {
    RunPlan plan;
    try {
        plan = RunPlan::Make(o);
    } catch (const RunError& e) {
        return Fail(e.what(), e.exitCode());
    }

    // The shipped data the rules stand on passes --check-data's checks, or the game does not
    // start.
    {
        std::ostringstream lines;
        if (RunDataChecks(lines, DataCheckDepth::Rules) > 0) {
            std::istringstream in(lines.str());
            for (std::string line; std::getline(in, line);)
                if (line.rfind("FAIL  ", 0) == 0)
                    std::fprintf(stderr, "ramparts: shipped data: %s\n", line.c_str() + 6);
            return 1;
        }
    }

    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(o, GameSession::Setup{plan.dataDir});
    } catch (const RunError& e) {
        return Fail(e.what(), e.exitCode());
    }
    eng::Engine& engine = session->engine();
    RunDevices& devices = session->devices();

    std::string pendingShot;
    ScriptRunner runner(std::move(plan.actions), MakeScriptHooks(engine, devices, pendingShot));
    auto saveShot = [&session](const std::string& file) {
        SaveScreenshot(session->render(), file);
    };
    FrameLoop loop(o, engine, devices, runner, plan.haveScript, pendingShot, saveShot);
    std::optional<AutoPlayer> player;
    if (auto style = AutoPlayer::ParseStyle(o.autoplay)) player.emplace(*style, runner, o.seed);
    std::optional<Timeline> timeline;
    if (!o.timeline.empty()) timeline.emplace(o.timeline);
    loop.Attach(player ? &*player : nullptr, timeline ? &*timeline : nullptr);
    loop.OnFrame(onFrame);
    const FrameLoop::Result result = loop.Run();
    // Ending by frame count or script is a clean quit, with the quit steps.
    engine.DeliverQuit();

    int exitCode = 0;
    if (!o.screenshot.empty()) {
        // Draw the final state once more, so the shot is the last frame whatever was drawn.
        session->Redraw();
        saveShot(o.screenshot);
    }
    if (!o.report.empty() && !WriteRunReport(o.report, result.frames, result.simSeconds))
        exitCode = Fail("cannot write the report '" + o.report + "'", 1);
    if (runner.missingObjects() > 0)
        eng::EngineLog::Warning("script named objects that were not there");
    // A headless run whose save refused a write did not do what it was asked.
    if (const auto& first = eng::PrefStore::Current().health().first; first && o.headless)
        exitCode = Fail("progress could not be saved: " + first->Describe(), 1);
    return exitCode;
}

}  // namespace app
