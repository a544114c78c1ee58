#pragma once
// The platform and the wall clock of a run: a window and the system clock, or the headless
// platform and a simulated clock that starts at --start-time (else now).
#include <memory>

#include "app/Options.h"
#include "engine/core/Clock.h"
#include "engine/core/Platform.h"

namespace eng {
class HeadlessPlatform;
class InjectedInput;
}  // namespace eng

namespace app {

struct RunDevices {
    std::unique_ptr<eng::IPlatform> platform;
    eng::HeadlessPlatform* headless = nullptr;  // the platform when headless, else null
    eng::InjectedInput* injected = nullptr;     // where a script's input goes, either way
    std::unique_ptr<eng::WallClock> wall;       // handed to the engine
    eng::SimulatedWallClock* simClock = nullptr;

    // Throws RunError(1) when the platform cannot start.
    static RunDevices Make(const Options& options);
};

}  // namespace app
