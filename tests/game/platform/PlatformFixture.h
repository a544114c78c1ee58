#pragma once
// A fresh run for the platform tests: context, engine on a simulated clock, the test
// settings, English texts, a rewarded-video service the test drives by hand and a device
// services class that writes what the game sends into one journal (which the message-box
// hook writes into too, so their order shows).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/services/AdServiceHost.h"
#include "engine/services/DeviceBridge.h"
#include "game/GameWiring.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/platform/ADWrap.h"
#include "game/platform/SDKUtilsWrap.h"
#include "support/StateFixture.h"

namespace platformtest {

struct ScriptedAdService : eng::AdService {
    bool available = true;
    std::vector<std::string> shows;
    const char* ModeName() const override { return "scripted"; }
    bool IsRewardedVideoAvailable() const override { return available; }
    void ShowRewardedVideo(const std::string& placement) override { shows.push_back(placement); }
    // Delivers one notification now, as the frame's pump would.
    void Send(NoticeKind kind) {
        Post(Notice{kind, false, eng::AdPlacement{"p"}, {}});
        Pump();
    }
};

struct RecordingServices : eng::DeviceClass {
    std::vector<std::string>& journal;
    std::string deviceId = "device-1";
    bool failDeviceId = false;
    explicit RecordingServices(std::vector<std::string>& j) : journal(j) {}
    std::string CallStatic(const std::string& method,
                           const std::vector<std::string>& args) override {
        if (method == "FlurryLogEvent") journal.push_back(args.at(0) + " " + args.at(1));
        if (method == "OpenComment") journal.push_back("OpenComment");
        if (method == "GetDeviceId") {
            if (failDeviceId) throw eng::DeviceCallError("no device id here");
            return deviceId;
        }
        return {};
    }
};

struct PlatformFixture : ::testing::Test {
    eng::ScopedContext ctx;
    eng::Engine engine{nullptr, std::make_unique<eng::SimulatedWallClock>(1000.0)};
    std::vector<std::string> journal;
    std::shared_ptr<RecordingServices> services = std::make_shared<RecordingServices>(journal);
    ScriptedAdService* ads = nullptr;

    PlatformFixture() {
        testutil::UseTestSettings();
        eng::EngineLog::ClearRecent();
        GameLocalizationWrap::LoadLanguageResource("en");
        GameLocalizationWrap::SelectLanguage("en");
        auto s = std::make_unique<ScriptedAdService>();
        ads = s.get();
        eng::AdServiceHost::Install(engine, std::move(s));
        eng::DeviceBridge::Current().Register(SDKUtilsWrap::ClassName(), services);
        SDKUtilsWrap::CallInit("receiver");
        WireGame();
        ADWrap::hooks().showNoAdsDialog = [this](const std::string& msg, const auto& ok,
                                                 const auto& cancel) {
            journal.push_back("dialog " + msg + (ok && !cancel ? " (one button)" : ""));
        };
    }
    ~PlatformFixture() override { eng::AdServiceHost::Uninstall(engine); }

    static int LogLinesMentioning(const std::string& text) {
        int n = 0;
        for (const auto& line : eng::EngineLog::Recent()) n += line.find(text) != std::string::npos;
        return n;
    }
};

}  // namespace platformtest
