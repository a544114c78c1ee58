#pragma once
// Brings up the device side and the rewarded-video service of a run and ties them into the
// application's life: the desktop's device classes registered with the bridge (their files in
// the data folder), the services class handed its receiver and the device id fetched, the ad
// service of the chosen mode stepped every frame, analytics fed from the game's progress and
// its errors, and the root component's hooks for creation, pause, quit and resume.
#include <nlohmann/json.hpp>
#include <string>

namespace eng {
class Engine;
}

// Installs everything above. Call once per run, after the preference store is open and the
// root component's other hooks are set (its pause/quit hook is kept and runs after these
// steps), and before the root component is created (its creation starts the ad wrapper).
// `adsMode` is "simulated", "none" or "instant"; any other throws std::invalid_argument.
void SetupPlatform(eng::Engine& engine, const std::string& adsMode, const std::string& dataDir);
// Takes the ad service out of `engine`; call at the end of the run, before the engine goes.
void ShutdownPlatform(eng::Engine& engine);
// Adds "analytics" (event name to count of this run) to the run report, once set up.
void FillPlatformReport(nlohmann::ordered_json& report);

// The steps SetupPlatform puts into the root component's hooks.
// Creation: starts the ad wrapper, then the notifications.
void PlatformCreateAds();
// Pause and quit: the reminder notification a day later, the pause passed to the ads.
void PlatformPauseOrQuit();
// Resume: every pending notification cancelled, the resume passed to the ads.
void PlatformResume();
