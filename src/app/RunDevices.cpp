/*
 * Builds the platform and the wall clock of a run. The returned struct owns both and also holds
 * plain pointers to the concrete objects, null where the run has none.
 */
#include "app/RunDevices.h"

#include "app/RunError.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/sdl/SdlWindowPlatform.h"

namespace app {

RunDevices RunDevices::Make(const Options& o) {
    RunDevices d;
    try {
        if (o.headless) {
            auto h = std::make_unique<eng::HeadlessPlatform>(o.windowWidth, o.windowHeight);
            // Taken before the move; the object keeps its address on the heap, so these pointers
            // remain valid.
            d.headless = h.get();
            d.injected = h.get();
            d.platform = std::move(h);
        } else {
            auto w = std::make_unique<eng::SdlWindowPlatform>(o.windowWidth, o.windowHeight);
            d.injected = w.get();
            d.platform = std::move(w);
        }
    } catch (const std::exception& e) {
        throw RunError(1, e.what());
    }
    if (o.headless) {
        // Tests for presence, so a start time of 0 counts as given.
        const double start = o.startTime ? *o.startTime : eng::SystemWallClock().Now();
        auto c = std::make_unique<eng::SimulatedWallClock>(start, eng::LocalTimeZoneOffset());
        d.simClock = c.get();
        d.wall = std::move(c);
    } else {
        d.wall = std::make_unique<eng::SystemWallClock>();
    }
    return d;
}

}  // namespace app
