#pragma once
// One run of the game from the command line: the plan (data folder, script), the shipped
// data's checks, a game session, the frame loop, then the screenshot and the report.
#include "app/FrameLoop.h"
#include "app/Options.h"

namespace app {

// Returns the process exit code (0 ok, 1 bad data or data folder, 2 bad script or preset).
// onFrame, when set, is told of every frame (see FrameLoop::OnFrame).
int RunGame(const Options& options, const FrameLoop::FrameHook& onFrame = {});

}  // namespace app
