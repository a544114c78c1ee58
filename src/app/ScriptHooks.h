#pragma once
// Connects a script to a run: object lookup in the scene, input into the headless platform,
// jumps of the simulated clock, quit, and screenshots taken after the frame is drawn.
#include <string>

#include "app/RunDevices.h"
#include "app/ScriptRunner.h"
#include "engine/scene/Engine.h"

namespace app {

// `pendingShot` receives the file of a screenshot action; the loop saves it after drawing.
ScriptRunner::Hooks MakeScriptHooks(eng::Engine& engine, RunDevices& devices,
                                    std::string& pendingShot);

}  // namespace app
