#include "app/GameApp.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>

#include <nlohmann/json.hpp>

#include "app/DataDir.h"
#include "app/GameSetup.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/sdl/SavePng.h"
#include "engine/backend/sdl/SdlWindowPlatform.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "game/core/Logs.h"

namespace app {
namespace {

// The log file of the run in the data folder; every engine log line goes there too.
class LogFile {
public:
    explicit LogFile(const std::string& path) : m_out(path, std::ios::app) {
        if (m_out) eng::EngineLog::AddSink([this](eng::LogLevel, std::string_view t) {
            m_out << t << '\n';
            m_out.flush();
        });
    }
    ~LogFile() { eng::EngineLog::ClearSinks(); }

private:
    std::ofstream m_out;
};

bool WriteText(const std::string& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    return out && (out << text) && out.flush();
}

}  // namespace

int RunGame(const Options& o) {
    const std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    try {
        PrepareDataDir(dataDir);
    } catch (const DataDirError& e) {
        std::fprintf(stderr, "ramparts: %s\n", e.what());
        return 1;
    }

    std::vector<ScriptAction> actions;
    if (!o.script.empty()) {
        auto text = eng::Resources::ReadFile(o.script);
        if (!text) {
            std::fprintf(stderr, "ramparts: cannot read the script '%s'\n", o.script.c_str());
            return 2;
        }
        try {
            actions = ParseScript(*text, o.script);
        } catch (const ScriptError& e) {
            std::fprintf(stderr, "ramparts: %s\n", e.what());
            return 2;
        }
    }

    eng::ScopedContext context;
    eng::EngineLog::ResetCounts();
    LogFile logFile(dataDir + "/log.txt");
    try {
        eng::Settings::Load();
    } catch (const eng::SettingsError& e) {
        std::fprintf(stderr, "ramparts: %s\n", e.what());
        return 1;
    }

    std::unique_ptr<eng::IPlatform> platform;
    eng::HeadlessPlatform* headless = nullptr;
    try {
        if (o.headless) {
            auto h = std::make_unique<eng::HeadlessPlatform>(o.windowWidth, o.windowHeight);
            headless = h.get();
            platform = std::move(h);
        } else {
            platform = std::make_unique<eng::SdlWindowPlatform>(o.windowWidth, o.windowHeight);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ramparts: %s\n", e.what());
        return 1;
    }

    std::unique_ptr<eng::WallClock> wall;
    eng::SimulatedWallClock* simClock = nullptr;
    if (o.headless) {
        double start = o.startTime ? *o.startTime : eng::SystemWallClock().Now();
        auto c = std::make_unique<eng::SimulatedWallClock>(start, eng::LocalTimeZoneOffset());
        simClock = c.get();
        wall = std::move(c);
    } else {
        wall = std::make_unique<eng::SystemWallClock>();
    }

    int exitCode = 0;
    {
        eng::Engine engine(platform.get(), std::move(wall), o.seed);
        eng::RenderSystem render(*platform);
        RegisterAllComponents();
        AddGameSystems(engine, o);
        engine.AddSystem(&render);
        try {
            BuildScene(engine, o, dataDir);
            if (!o.preset.empty()) ApplyPreset(o.preset);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "ramparts: %s\n", e.what());
            engine.RemoveSystem(&render);
            RemoveGameSystems(engine);
            return 1;
        }

        std::string pendingShot;
        auto saveShot = [&](const std::string& file) {
            eng::ImageData img;
            std::string err;
            if (!render.ReadLastFrame(img) || !eng::SavePng(img, file, &err))
                eng::EngineLog::Error("screenshot '" + file + "' failed: " + err);
        };
        ScriptRunner::Hooks hooks;
        hooks.locate = [&](const std::string& path) { return LocateForScript(engine, path); };
        auto inject = [&](auto fn) {
            if (headless) fn(*headless);
        };
        hooks.pointerDown = [&](eng::Vec2 p) { inject([&](eng::HeadlessPlatform& h) { h.PointerDown(p); }); };
        hooks.pointerUp = [&](eng::Vec2 p) { inject([&](eng::HeadlessPlatform& h) { h.PointerUp(p); }); };
        hooks.pointerMove = [&](eng::Vec2 p) { inject([&](eng::HeadlessPlatform& h) { h.PointerMove(p); }); };
        hooks.back = [&] { inject([](eng::HeadlessPlatform& h) { h.BackKey(); }); };
        hooks.pause = [&] { inject([](eng::HeadlessPlatform& h) { h.Pause(); }); };
        hooks.resume = [&] { inject([](eng::HeadlessPlatform& h) { h.Resume(); }); };
        hooks.quit = [&] { engine.Quit(); };
        hooks.advanceClock = [&](double s) {
            if (simClock) simClock->Advance(s);
        };
        hooks.screenshot = [&](const std::string& file) { pendingShot = file; };
        ScriptRunner runner(std::move(actions), std::move(hooks));
        const bool haveScript = !o.script.empty();

        const double fixedDt = o.dt ? *o.dt : 1.0 / 60.0;
        double simSeconds = 0;
        double lastReal = platform->RealTime();
        double scriptEnd = -1;
        long frame = 0;
        for (;; ++frame) {
            if (o.frames && frame >= *o.frames) break;
            if (engine.quitRequested()) break;
            if (o.headless && !o.frames) {
                if (!haveScript && frame >= 600) break;
                if (haveScript && runner.finished()) {
                    if (scriptEnd < 0) scriptEnd = simSeconds;
                    if (simSeconds - scriptEnd >= 1.0) break;
                }
            }
            double dt = fixedDt;
            const double frameStart = platform->RealTime();
            if (!o.headless && !o.dt) dt = frame == 0 ? 1.0 / 60.0 : frameStart - lastReal;
            lastReal = frameStart;
            runner.Step(simSeconds);
            const bool drawn = !o.headless || !pendingShot.empty();
            engine.Frame(float(dt), drawn);
            if (headless) headless->AdvanceRealTime(dt);
            simSeconds += std::min(dt, double(eng::FrameClock::kMaxDelta));
            if (!pendingShot.empty()) {
                saveShot(pendingShot);
                pendingShot.clear();
            }
            if (!o.headless) platform->WaitForNextFrame(frameStart, engine.targetFrameRate);
        }
        // Ending by frame count or script is a clean quit, with the quit steps.
        engine.DeliverQuit();

        if (!o.screenshot.empty()) {
            // Draw the final state once more, so the shot is the last frame whatever was drawn.
            render.OnRender(platform->Renderer());
            saveShot(o.screenshot);
        }
        if (!o.report.empty()) {
            nlohmann::ordered_json r;
            r["frames"] = frame;
            r["simSeconds"] = simSeconds;
            FillReport(r);
            r["errorsLogged"] = eng::EngineLog::ErrorCount() + Logs::errorCount();
            if (!WriteText(o.report, r.dump(2) + "\n")) {
                std::fprintf(stderr, "ramparts: cannot write the report '%s'\n", o.report.c_str());
                exitCode = 1;
            }
        }
        if (runner.missingObjects() > 0) eng::EngineLog::Warning("script named objects that were not there");
        Shutdown(engine);
        engine.RemoveSystem(&render);
        RemoveGameSystems(engine);
        engine.scene().Clear();
    }
    return exitCode;
}

}  // namespace app
