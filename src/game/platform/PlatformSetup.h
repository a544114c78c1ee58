#pragma once
// Brings up the device side and the rewarded-video service of a run and ties them into the
// application's life: the desktop's device classes registered with the bridge (their files in
// the data folder), the services class handed its receiver and the device id fetched, the ad
// service of the chosen mode stepped every frame. The steps below are what the game's wiring
// hands the root component for creation, pause, quit and resume.
#include <nlohmann/json.hpp>
#include <string>

namespace eng {
class Engine;
}

// Installs everything above. Call once per run, after the preference store is open and
// before the root component is created (its creation starts the ad wrapper).
// `adsMode` is "simulated", "none" or "instant"; any other throws std::invalid_argument.
void SetupPlatform(eng::Engine& engine, const std::string& adsMode, const std::string& dataDir);
// Takes the ad service out of `engine`; call at the end of the run, before the engine goes.
void ShutdownPlatform(eng::Engine& engine);
// Adds "analytics" (event name to count of this run) to the run report, once set up.
void FillPlatformReport(nlohmann::ordered_json& report);

// Creation: starts the ad wrapper, then the notifications.
void PlatformCreateAds();
// Pause and quit: the reminder notification a day later.
void PlatformSendReminder();
