// The desktop's device side: analytics lines, the installation id, the review page and the
// recorded notifications, each failing quietly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/services/DesktopNotificationClass.h"
#include "engine/services/DesktopServicesClass.h"
#include "engine/services/DeviceBridge.h"
#include "engine/services/DeviceId.h"
#include "engine/services/UrlOpener.h"
#include "support/TempFolder.h"

using namespace eng;
using Json = nlohmann::ordered_json;

namespace {

// Parsing throws on a line that is not one complete JSON value, so reading the file back also
// checks the one-record-per-line format. The ordered JSON type keeps keys as written, which lets
// the tests compare dump() texts and so the order of fields. A file that cannot be opened gives an
// empty list.
std::vector<Json> ReadLines(const std::string& file) {
    std::vector<Json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
    return out;
}

// Counts lines, not occurrences: a line that has the text twice adds one.
int LogLinesMentioning(const std::string& text) {
    int n = 0;
    for (const auto& line : EngineLog::Recent()) n += line.find(text) != std::string::npos;
    return n;
}

// The wall clock starts at 5000, which is the time the records are expected to carry. Each test
// has its own folder, and log counts start from zero because the constructor clears the recent
// lines.
struct DeviceFixture : ::testing::Test {
    ScopedContext ctx;
    Engine engine{nullptr, std::make_unique<SimulatedWallClock>(5000.0)};
    testutil::TempFolder dir;
    std::vector<std::string> opened;
    bool openerWorks = true;

    DeviceFixture() { EngineLog::ClearRecent(); }
    // Every call builds a new object on the same folder, which is how the tests play a later run
    // of the program. The opener reads openerWorks when it is called, so a test can change it at
    // any moment, and it notes the address even when it then reports failure.
    DesktopServicesClass Services(std::string reviewUrl = "https://example.org/review") {
        return DesktopServicesClass(
            dir.str(),
            [this](const std::string& url) {
                opened.push_back(url);
                return openerWorks;
            },
            std::move(reviewUrl));
    }
    std::string Analytics() const { return dir / DesktopServicesClass::kAnalyticsFile; }
};

}  // namespace

TEST_F(DeviceFixture, AnalyticsEventsAreOneJsonLineEachWithTheirParametersInOrder) {
    auto services = Services();
    services.CallStatic("FlurryLogEvent",
                        {"ad_video_show", R"({"from":"coinAd","adsource":"desktop"})"});
    services.CallStatic("FlurryLogEvent", {"WheelDiamond", "{}"});
    services.CallStatic("FlurryLogEvent", {"logerror", R"({"result":"a \"quoted\" line"})"});
    services.CallStatic("FlurryLogEvent", {"WheelDiamond", "{}"});

    const auto lines = ReadLines(Analytics());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(
        lines[0].dump(),
        R"({"time":5000.0,"event":"ad_video_show","params":{"from":"coinAd","adsource":"desktop"}})");
    // The parameters arrive as JSON text but are stored as a nested object, not as a quoted
    // string; empty ones stay an empty object.
    EXPECT_EQ(lines[1]["params"].dump(), "{}");
    EXPECT_EQ(lines[2]["params"]["result"], "a \"quoted\" line");
    EXPECT_EQ(
        services.eventCounts(),
        (std::map<std::string, int>{{"WheelDiamond", 2}, {"ad_video_show", 1}, {"logerror", 1}}));
}

TEST_F(DeviceFixture, AnUnwritableAnalyticsFileIsLoggedOnceAndTheEventsStillCount) {
    std::filesystem::create_directory(Analytics());  // a folder where the file should be
    auto services = Services();
    EXPECT_NO_THROW(services.CallStatic("FlurryLogEvent", {"getLevel", R"({"id":"2"})"}));
    EXPECT_NO_THROW(services.CallStatic("FlurryLogEvent", {"getLevel", R"({"id":"3"})"}));
    // Two events failed to be written, but only the first may log, so a lasting fault does not
    // flood the log. The counts are kept apart from the file and reach 2.
    EXPECT_EQ(LogLinesMentioning(DesktopServicesClass::kAnalyticsFile), 1);
    EXPECT_EQ(services.eventCounts().at("getLevel"), 2);

    // Once it can be written again, events are written again.
    std::filesystem::remove(Analytics());
    services.CallStatic("FlurryLogEvent", {"getLevel", R"({"id":"4"})"});
    // Just the third event: the two that could not be written are not added later.
    EXPECT_EQ(ReadLines(Analytics()).size(), 1u);
}

TEST_F(DeviceFixture, BadCallsAreDeviceErrors) {
    auto services = Services();
    DesktopNotificationClass notes(dir.str());
    // In turn: parameters that are an array instead of an object, text that is not JSON, a missing
    // argument, an unknown method. The empty counts at the end show that a rejected event is not
    // counted even when its name was readable.
    EXPECT_THROW(services.CallStatic("FlurryLogEvent", {"x", "[1,2]"}), DeviceCallError);
    EXPECT_THROW(services.CallStatic("FlurryLogEvent", {"x", "{oops"}), DeviceCallError);
    EXPECT_THROW(services.CallStatic("FlurryLogEvent", {"x"}), DeviceCallError);
    EXPECT_THROW(services.CallStatic("Vibrate", {}), DeviceCallError);
    EXPECT_THROW(notes.CallStatic("SetMessage", {}), DeviceCallError);
    EXPECT_THROW(DeviceBridge::Current().FindClass("com.example.Missing"), DeviceCallError);
    EXPECT_TRUE(services.eventCounts().empty());
}

TEST_F(DeviceFixture, TheDeviceIdIsARandomUuidMadeOnceAndKept) {
    auto services = Services();
    const std::string id = services.CallStatic("GetDeviceId", {});
    EXPECT_TRUE(DeviceId::IsUuid(id)) << id;
    // The groups of a UUID are 8-4-4-4-12 characters, so index 14 is the first digit of the third
    // group, the version, and index 19 the first of the fourth, whose top bits mark the variant
    // and leave only 8, 9, a or b.
    EXPECT_EQ(id[14], '4');  // version 4
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos);
    EXPECT_EQ(testutil::TempFolder::Read(dir / DesktopServicesClass::kDeviceIdFile), id + "\n");
    EXPECT_EQ(Services().CallStatic("GetDeviceId", {}), id);  // the next run reads it back

    testutil::TempFolder other;
    EXPECT_NE(DeviceId::LoadOrCreate(other / "device-id"), id);

    // A damaged file gets a new id, said in the log.
    testutil::TempFolder::Write(other / "device-id", "not an id");
    const std::string fresh = DeviceId::LoadOrCreate(other / "device-id");
    EXPECT_TRUE(DeviceId::IsUuid(fresh));
    EXPECT_EQ(LogLinesMentioning("holds no device id"), 1);
    // One that cannot be kept still serves the run.
    EXPECT_TRUE(DeviceId::IsUuid(DeviceId::LoadOrCreate(other / "device-id/inside-a-file")));
    // The path runs through a regular file, so nothing can be created there; the caller still gets
    // a valid id, which lasts for this run only.
    EXPECT_EQ(LogLinesMentioning("cannot write the device id"), 1);
}

TEST_F(DeviceFixture, TheReviewPageGoesToTheOpenerWhenThereIsOne) {
    Services().CallStatic("OpenComment", {});
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/review"});
    openerWorks = false;
    Services().CallStatic("OpenComment", {});
    EXPECT_EQ(LogLinesMentioning("could not open the review page"), 1);
    Services("").CallStatic("OpenComment", {});
    DesktopServicesClass(dir.str(), nullptr, "https://example.org/review")
        .CallStatic("OpenComment", {});
    // Still the two calls from before, one that worked and one that failed: an empty address or a
    // missing opener ends quietly without any attempt.
    EXPECT_EQ(opened.size(), 2u);

    for (const char* bad : {"file:///etc/passwd", "-h", "https://a b", "javascript:alert(1)", ""})
        EXPECT_FALSE(UrlOpener::IsWebAddress(bad)) << bad;
    EXPECT_TRUE(UrlOpener::IsWebAddress("https://example.org/a?b=c"));
}

TEST_F(DeviceFixture, NotificationsAreRecordedAndCancelled) {
    DesktopNotificationClass notes(dir.str());
    notes.CallStatic("SetMessage",
                     {R"({"id":10,"time":86400,"title":"Idle Ramparts","message":"Come back"})"});
    notes.CallStatic("SetMessage", {R"({"id":11,"time":60,"title":"T","message":"M"})"});
    notes.CallStatic("SetMessage", {R"({"id":11,"time":120,"title":"T","message":"M2"})"});
    // Three messages were accepted but two share id 11, so the later one took the place of the
    // earlier.
    ASSERT_EQ(notes.pending().size(), 2u);
    // The message gives a delay in seconds, while the pending entry holds the absolute time: 5000
    // + 86400 = 91400.
    EXPECT_EQ(notes.pending()[0].fireAt, 5000.0 + 86400);
    EXPECT_EQ(notes.pending()[1].message, "M2");  // the same id replaces

    // The device side rejects what is not a notification, and says so in its record.
    EXPECT_THROW(
        notes.CallStatic("SetMessage", {R"({"id":12,"time":1,"title":"a"b","message":""})"}),
        DeviceCallError);
    notes.CallStatic("CancelAll", {});
    EXPECT_TRUE(notes.pending().empty());

    const auto lines = ReadLines(dir / DesktopNotificationClass::kFile);
    // The record keeps history, not state: three schedules including the replaced one, one
    // rejection and one cancelAll. The cancelled number counts what was pending, hence 2 and not
    // 3.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(
        lines[0].dump(),
        R"({"time":5000.0,"action":"schedule","id":10,"fireAt":91400.0,"title":"Idle Ramparts","message":"Come back"})");
    EXPECT_EQ(lines[3]["action"], "rejected");
    EXPECT_EQ(lines[4]["action"], "cancelAll");
    EXPECT_EQ(lines[4]["cancelled"], 2);
}
