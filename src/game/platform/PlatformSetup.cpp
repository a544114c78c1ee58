/*
 * Registers the desktop's device classes with the bridge, puts the ad service into the engine and
 * supplies the steps for creation and for the reminder. Setup has to run first, because the
 * wrappers used by those steps reach the device side through the classes it registers. The bridge
 * and the run's context share one services object, so the events sent through the bridge are the
 * ones the report counts.
 */
#include "game/platform/PlatformSetup.h"

#include <memory>
#include <stdexcept>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/scene/Engine.h"
#include "engine/services/AdServiceHost.h"
#include "engine/services/AppInfo.h"
#include "engine/services/DesktopNotificationClass.h"
#include "engine/services/DesktopServicesClass.h"
#include "engine/services/DeviceBridge.h"
#include "engine/services/UrlOpener.h"
#include "game/core/AppMain.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/platform/ADWrap.h"
#include "game/platform/LocalNotificationWrap.h"
#include "game/platform/SDKUtilsWrap.h"

namespace {
// Seconds until the reminder that the defenders are waiting.
constexpr uint64_t kReminderDelay = 86400;
// The scene object that would receive the device side's replies.
constexpr const char* kReceiverName = "AppMain";

struct PlatformSetupState {
    // Null until SetupPlatform has run, so it also tells a repeated setup and a report without
    // counts apart from the normal case.
    std::shared_ptr<eng::DesktopServicesClass> services;
};
PlatformSetupState& S() {
    return eng::Context::Current().Get<PlatformSetupState>();
}
}  // namespace

void SetupPlatform(eng::Engine& engine, const std::string& adsMode, const std::string& dataDir) {
    // Built before anything is registered, so an unknown mode throws with the run's state
    // untouched; on a repeated setup the new service is dropped.
    std::unique_ptr<eng::AdService> ads = eng::AdServiceHost::Create(adsMode);
    if (!ads)
        throw std::invalid_argument("unknown rewarded-video mode '" + adsMode +
                                    "': expected simulated, none or instant");
    if (S().services) {
        eng::EngineLog::Warning("the platform is set up already");
        return;
    }

    const bool window = engine.platform() && !engine.platform()->IsHeadless();
    eng::DesktopServicesClass::OpenUrl opener;
    if (window) opener = [](const std::string& url) { return eng::UrlOpener::Open(url); };
    S().services = std::make_shared<eng::DesktopServicesClass>(dataDir, std::move(opener),
                                                               eng::Settings::Get("review.url"));
    auto& bridge = eng::DeviceBridge::Current();
    bridge.Register(SDKUtilsWrap::ClassName(), S().services);
    bridge.Register(LocalNotificationWrap::fullClassName(),
                    std::make_shared<eng::DesktopNotificationClass>(dataDir));
    // The classes must be registered by now: CallInit takes its handle from the bridge, and
    // AnalyticsInit fetches the device id through it.
    SDKUtilsWrap::CallInit(kReceiverName);
    SDKUtilsWrap::AnalyticsInit();

    eng::AdServiceHost::Install(engine, std::move(ads));

    if (AppMain::Instance()) {
        eng::EngineLog::Warning("the platform was set up after the root component; ads start now");
        PlatformCreateAds();
    }
}

void ShutdownPlatform(eng::Engine& engine) {
    eng::AdServiceHost::Uninstall(engine);
}

void FillPlatformReport(nlohmann::ordered_json& report) {
    if (!S().services) return;
    auto counts = nlohmann::ordered_json::object();
    for (const auto& [name, n] : S().services->eventCounts()) counts[name] = n;
    report["analytics"] = counts;
}

void PlatformCreateAds() {
    ADWrap::Init();
    LocalNotificationWrap::Init();
    // The reminder the last quit scheduled is for a game nobody plays: this start is one.
    LocalNotificationWrap::CancelAllNotifications();
}

void PlatformSendReminder() {
    // No id is passed, so the wrapper takes its next one: two reminders in a run get different
    // ids, such as 10 and 11.
    LocalNotificationWrap::SendNotification(kReminderDelay, eng::AppInfo::kProductName,
                                            GameLocalizationWrap::Get("LocalNotificationMsg"));
}
