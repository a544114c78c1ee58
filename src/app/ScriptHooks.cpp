#include "app/ScriptHooks.h"

#include "app/GameSetup.h"
#include "engine/backend/headless/HeadlessPlatform.h"

namespace app {

ScriptRunner::Hooks MakeScriptHooks(eng::Engine& engine, RunDevices& devices,
                                    std::string& pendingShot) {
    ScriptRunner::Hooks hooks;
    eng::HeadlessPlatform* headless = devices.headless;
    eng::SimulatedWallClock* simClock = devices.simClock;
    hooks.locate = [&engine](const std::string& path) { return LocateForScript(engine, path); };
    auto inject = [headless](auto fn) {
        return [headless, fn](auto... args) {
            if (headless) fn(*headless, args...);
        };
    };
    hooks.pointerDown = inject([](eng::HeadlessPlatform& h, eng::Vec2 p) { h.PointerDown(p); });
    hooks.pointerUp = inject([](eng::HeadlessPlatform& h, eng::Vec2 p) { h.PointerUp(p); });
    hooks.pointerMove = inject([](eng::HeadlessPlatform& h, eng::Vec2 p) { h.PointerMove(p); });
    hooks.back = inject([](eng::HeadlessPlatform& h) { h.BackKey(); });
    hooks.pause = inject([](eng::HeadlessPlatform& h) { h.Pause(); });
    hooks.resume = inject([](eng::HeadlessPlatform& h) { h.Resume(); });
    hooks.quit = [&engine] { engine.Quit(); };
    hooks.advanceClock = [simClock](double s) {
        if (simClock) simClock->Advance(s);
    };
    hooks.screenshot = [&pendingShot](const std::string& file) { pendingShot = file; };
    return hooks;
}

}  // namespace app
