/*
 * Builds the callbacks through which ScriptRunner acts on a run. Lookup, window conversion and
 * quit go to the engine, gestures and keys to the injected input, and clock jumps to the simulated
 * clock. The engine and pendingShot are captured by reference, so both must outlive the returned
 * hooks.
 */
#include "app/ScriptHooks.h"

#include "app/GameSetup.h"
#include "engine/core/InjectedInput.h"

namespace app {

ScriptRunner::Hooks MakeScriptHooks(eng::Engine& engine, RunDevices& devices,
                                    std::string& pendingShot) {
    ScriptRunner::Hooks hooks;
    eng::InjectedInput* injected = devices.injected;
    eng::SimulatedWallClock* simClock = devices.simClock;
    hooks.locate = [&engine](const std::string& path) { return LocateForScript(engine, path); };
    // Screen points count y upwards from the bottom.
    hooks.fromWindow = [&engine](eng::Vec2 p) {
        // With a screen height of 720, a window y of 100 becomes 620.
        return eng::Vec2{p.x, float(engine.screenHeight()) - p.y};
    };
    // Wraps an input call so that it does nothing when there is no injected input, which saves
    // each hook its own null test.
    auto inject = [injected](auto fn) {
        return [injected, fn](auto... args) {
            if (injected) fn(*injected, args...);
        };
    };
    hooks.pointerDown = inject([](eng::InjectedInput& h, eng::Vec2 p) { h.PointerDown(p); });
    hooks.pointerUp = inject([](eng::InjectedInput& h, eng::Vec2 p) { h.PointerUp(p); });
    hooks.pointerMove = inject([](eng::InjectedInput& h, eng::Vec2 p) { h.PointerMove(p); });
    hooks.back = inject([](eng::InjectedInput& h) { h.BackKey(); });
    hooks.key = inject([](eng::InjectedInput& h, const std::string& name) { h.Key(name); });
    hooks.pause = inject([](eng::InjectedInput& h) { h.Pause(); });
    hooks.resume = inject([](eng::InjectedInput& h) { h.Resume(); });
    hooks.quit = [&engine] { engine.Quit(); };
    hooks.advanceClock = [simClock](double s) {
        if (simClock) simClock->Advance(s);
    };
    // Only the name is stored, so a second screenshot before the loop takes the first replaces it.
    hooks.screenshot = [&pendingShot](const std::string& file) { pendingShot = file; };
    return hooks;
}

}  // namespace app
