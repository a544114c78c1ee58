// What the game hands the device side: analytics parameters, notification texts and ids, and
// failures that never reach the game.
#include <nlohmann/json.hpp>

#include "engine/services/DesktopNotificationClass.h"
#include "game/core/Logs.h"
#include "game/platform/LocalNotificationWrap.h"
#include "game/platform/PlatformFixture.h"
#include "support/TempFolder.h"

using platformtest::PlatformFixture;
using Lines = std::vector<std::string>;

// Also covers escaping: quotes and backslashes in an error text must arrive as valid JSON, or the
// event could not be parsed on the other side.
TEST_F(PlatformFixture, AnalyticsParametersKeepTheirOrderAndNoneGiveAnEmptyObject) {
    SDKUtilsWrap::SdkLogEvent("WheelDiamond");
    SDKUtilsWrap::SdkLogEvent("ad_video_show", {{"from", "shopDefender"}, {"adsource", "desktop"}});
    SDKUtilsWrap::SdkLogError("logerror", "bad \"row\" \\ 7");
    SDKUtilsWrap::launchComment();
    EXPECT_EQ(journal, (Lines{"WheelDiamond {}",
                              R"(ad_video_show {"from":"shopDefender","adsource":"desktop"})",
                              R"(logerror {"result":"bad \"row\" \\ 7"})", "OpenComment"}));
    SDKUtilsWrap::AnalyticsInit();
    services->deviceId = "device-2";
    // The device now answers "device-2", but the id kept by the first call stays. GetUUID asks the
    // device afresh, so the two differ below.
    SDKUtilsWrap::AnalyticsInit();  // fetched once
    EXPECT_EQ(SDKUtilsWrap::userUUID(), "device-1");
    EXPECT_EQ(SDKUtilsWrap::GetUUID(), "device-2");
}

// Errors are forwarded to analytics through a device call, and that call may itself log an error.
// Forwarding the inner one too would recurse without end.
TEST_F(PlatformFixture, ErrorsGoToAnalyticsOnceEvenWhenTheDeviceSideLogsAnError) {
    Logs::Error("table", 3);
    EXPECT_EQ(journal, Lines{R"(logerror {"result":"table, 3"})"});

    // Logs an error on every call, whatever the method, to provoke that loop.
    struct Noisy : eng::DeviceClass {
        int calls = 0;
        std::string CallStatic(const std::string&, const std::vector<std::string>&) override {
            calls++;
            Logs::Error("device side complains");
            return {};
        }
    };
    auto noisy = std::make_shared<Noisy>();
    eng::DeviceBridge::Current().Register(SDKUtilsWrap::ClassName(), noisy);
    // Makes the wrapper look the class up again, so that it uses the one just registered and not
    // the fixture's.
    SDKUtilsWrap::CallInit("receiver");
    // Calls made during CallInit do not belong to the measurement.
    noisy->calls = 0;
    const int before = Logs::errorCount();
    Logs::Error("first");
    EXPECT_EQ(noisy->calls, 1);  // the device side's own error is not sent on
    // Both errors are counted, "first" and the device side's own, although just one was sent.
    EXPECT_EQ(Logs::errorCount(), before + 2);
}

// Each missing class costs one log line, however many calls follow. The SDK line comes from the
// lookup in CallInit, after which the handle is null and later calls return quietly.
TEST_F(PlatformFixture, FailuresOnTheDeviceSideAreSwallowedWithOneLineEach) {
    eng::DeviceBridge::Current().Unregister(SDKUtilsWrap::ClassName());
    SDKUtilsWrap::CallInit("receiver");
    EXPECT_EQ(SDKUtilsWrap::sdkHandleClass(), nullptr);
    SDKUtilsWrap::SdkLogEvent("TaskReward");
    SDKUtilsWrap::SdkLogEvent("AchieveReward");
    SDKUtilsWrap::launchComment();
    // A failed id request gives an empty string, not an exception.
    EXPECT_EQ(SDKUtilsWrap::GetUUID(), "");
    LocalNotificationWrap::SendNotification(60, "t", "m");
    LocalNotificationWrap::SendNotification(60, "t", "m");
    LocalNotificationWrap::CancelAllNotifications();
    // Compares the whole log, so an extra line from a repeated call would fail here.
    EXPECT_EQ(eng::EngineLog::Recent(),
              (Lines{"device call failed: no device class 'com.idleramparts.game.SDKHandleClass'",
                     "device call failed: no device class "
                     "'com.idleramparts.game.NotificationClass'"}));
    EXPECT_TRUE(journal.empty());
}

// Exact texts fix the field order and show that non-ASCII characters pass through unescaped; the
// loop then parses texts with quotes, backslashes and control characters back and compares them.
TEST_F(PlatformFixture, NotificationTextsAreValidJsonWhateverTheirTitleAndMessage) {
    EXPECT_EQ(LocalNotificationWrap::NotificationText(10, 86400, "T", "M"),
              R"({"id":10,"time":86400,"title":"T","message":"M"})");
    EXPECT_EQ(LocalNotificationWrap::NotificationText(11, 5, "闲置城墙", "快回来！"),
              R"({"id":11,"time":5,"title":"闲置城墙","message":"快回来！"})");
    for (const std::string text : {"say \"hi\"", "C:\\saves\\", "two\nlines\ttab", "end\\"}) {
        SCOPED_TRACE(text);
        // With exceptions turned off, bad JSON gives a discarded value, which the is_object check
        // reports as an ordinary failure.
        const auto j = nlohmann::json::parse(
            LocalNotificationWrap::NotificationText(12, 18446744073709551615ull, text, text),
            nullptr, false);
        ASSERT_TRUE(j.is_object());
        EXPECT_EQ(j["title"], text);
        EXPECT_EQ(j["message"], text);
        // The largest 64-bit value, 2^64 - 1. Passing through a double would round it to 2^64, so
        // the time must be written and read as an integer.
        EXPECT_EQ(j["time"].get<uint64_t>(), 18446744073709551615ull);
    }
}

// The id counter belongs to the context: a new one per pass starts again at 10, though both passes
// share one folder. Two sends take 10 and 11 and leave 12 as the next id.
TEST(NotificationIds, StartAtTenInEveryRun) {
    testutil::TempFolder dir;
    for (int run = 0; run < 2; ++run) {
        eng::ScopedContext ctx;
        auto notes = std::make_shared<eng::DesktopNotificationClass>(dir.str());
        eng::DeviceBridge::Current().Register(LocalNotificationWrap::fullClassName(), notes);
        EXPECT_EQ(LocalNotificationWrap::fullClassName(),
                  "com.idleramparts.game.NotificationClass");
        EXPECT_EQ(LocalNotificationWrap::cid(), 10);
        LocalNotificationWrap::SendNotification(86400, "Idle Ramparts", "a");
        LocalNotificationWrap::SendNotification(60, "Idle Ramparts", "b");
        ASSERT_EQ(notes->pending().size(), 2u);
        EXPECT_EQ(notes->pending()[0].id, 10);
        EXPECT_EQ(notes->pending()[1].id, 11);
        EXPECT_EQ(LocalNotificationWrap::cid(), 12);
    }
}

// The class is registered, but CallInit has not run. Registration alone must not let events
// through, and the skipped calls must not add log lines of their own.
TEST(SDKUtilsWrapBeforeStart, CallsDoNothingQuietly) {
    eng::ScopedContext ctx;
    eng::EngineLog::ClearRecent();
    std::vector<std::string> journal;
    eng::DeviceBridge::Current().Register(
        SDKUtilsWrap::ClassName(), std::make_shared<platformtest::RecordingServices>(journal));
    Logs::Error("early");
    SDKUtilsWrap::SdkLogEvent("getLevel", {{"id", "1"}});
    EXPECT_EQ(SDKUtilsWrap::GetUUID(), "");
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(eng::EngineLog::Recent().size(), 1u);  // only the error itself
}
