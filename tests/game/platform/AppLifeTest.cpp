// The platform in a whole run: set up once, started by the root component, fed by the game's
// progress and errors, and following pause, resume and quit.
#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/scene/Engine.h"
#include "engine/services/AdServiceHost.h"
#include "engine/services/DesktopNotificationClass.h"
#include "engine/services/DesktopServicesClass.h"
#include "engine/services/DeviceBridge.h"
#include "game/GameWiring.h"
#include "game/core/AppMain.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/core/Logs.h"
#include "game/platform/ADWrap.h"
#include "game/platform/LocalNotificationWrap.h"
#include "game/platform/PlatformSetup.h"
#include "game/platform/SDKUtilsWrap.h"
#include "game/state/CodePlayerPrefs.h"
#include "game/state/GameData.h"
#include "support/StateFixture.h"
#include "support/TempFolder.h"

namespace {
using Lines = std::vector<std::string>;

// The destructor body shuts the platform down while its members still exist. They are then
// destroyed in reverse order: the folder before the engine, and the context last.
struct AppLifeFixture : ::testing::Test {
    eng::ScopedContext ctx;
    eng::Engine engine{nullptr, std::make_unique<eng::SimulatedWallClock>(1000.0)};
    testutil::TempFolder dir;
    Lines steps;

    AppLifeFixture() { testutil::UseTestSettings(); }
    ~AppLifeFixture() override { ShutdownPlatform(engine); }

    // `record`: each leave step only records itself instead of doing its work.
    void Start(const std::string& mode, bool record = true) {
        // Record wraps the hooks as they stand when it runs, so it comes after set-up and wiring.
        // The root component is added last and finds the hooks already in place.
        SetupPlatform(engine, mode, dir.str());
        WireGame();
        if (record) Record();
        eng::GameObject* root = engine.scene().CreateGameObject("AppMain");
        root->SetTag("AppMain");
        root->AddComponent<AppMain>(std::vector<std::string>{"en", "cn"});
    }
    void Record() {
        // Each leave step records what the ones before it left behind.
        AppMain::Hooks& h = AppMain::hooks();
        // The stamp and the save are replaced outright, so a recording run stores neither. The ads
        // hook still does its work after recording, because tests also check the service's paused
        // state.
        h.setOfflineTime = [this] {
            steps.push_back("offline stamp with " + std::to_string(Pending().size()) + " pending");
        };
        // The capture copies the earlier hook before this assignment replaces it. Calling
        // h.adsPause from inside the lambda would make it call itself without end.
        h.adsPause = [this, ads = h.adsPause](bool paused) {
            steps.push_back(std::string(paused ? "ads paused" : "ads resumed") + " with " +
                            std::to_string(Pending().size()) + " pending");
            ads(paused);
        };
        h.flushSave = [this] {
            steps.push_back("checkpoint after " + std::to_string(Pending().size()) + " pending");
        };
    }
    void Frame(bool pause = false, bool resume = false) {
        // Both flags are written on this one frame and the hook is removed afterwards, so a pause
        // or resume is not repeated by a later frame.
        engine.SetInputHook([=](eng::Input&, eng::AppEvents& e) {
            e.pause = pause;
            e.resume = resume;
        });
        engine.Frame(1 / 60.f, false);
        engine.SetInputHook(nullptr);
    }
    // Needs the desktop class registered under the wrapper's name, so call it only after Start.
    // The list is returned by value and does not change with later frames.
    static std::vector<eng::DesktopNotificationClass::Notification> Pending() {
        auto cls = eng::DeviceBridge::Current().FindClass(LocalNotificationWrap::fullClassName());
        return std::dynamic_pointer_cast<eng::DesktopNotificationClass>(cls)->pending();
    }
    // Reads the analytics file back as one JSON object per line and joins event name and
    // parameters. The ordered JSON type keeps parameters in written order, so the dumped text can
    // be compared with literals. A file that cannot be opened gives an empty list.
    Lines Events() const {
        Lines out;
        std::ifstream in(dir / eng::DesktopServicesClass::kAnalyticsFile);
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::ordered_json::parse(line);
            out.push_back(j["event"].get<std::string>() + " " + j["params"].dump());
        }
        return out;
    }
};
}  // namespace

TEST_F(AppLifeFixture, TheRootComponentStartsTheAdsWithTheKeptDeviceId) {
    EXPECT_TRUE(AppMain().languageTexts.empty());  // the scene names the languages
    Start("instant");
    ASSERT_NE(ADWrap::_Instance(), nullptr);
    eng::AdService* ads = eng::AdServiceHost::Service();
    EXPECT_TRUE(ads->initialised());
    const std::string id = testutil::TempFolder::Read(dir / "device-id");
    // The file holds the id followed by a line break, hence the one added here.
    EXPECT_EQ(ads->userId() + "\n", id);
    EXPECT_EQ(SDKUtilsWrap::userUUID(), ads->userId());

    // Progress and errors reach analytics; the report counts them.
    GameData::setLevel(3);
    GameData::setMaxDefenderId(7);
    Logs::Error("missing row", 12);
    engine.Frame(1 / 60.f, false);
    int paid = 0;
    ADWrap::ShowVideo([&] { paid++; }, "coinAd");
    // The reward is not expected inside ShowVideo in this mode; two frames are allowed for the
    // video's notices to arrive.
    for (int i = 0; i < 2; ++i) engine.Frame(1 / 60.f, false);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(Events(), (Lines{R"(getLevel {"id":"3"})", R"(MaxDefenderId {"id":"7"})",
                               R"(logerror {"result":"missing row, 12"})",
                               R"(ad_video_show {"from":"coinAd","adsource":"desktop"})",
                               R"(ad_video_over {"source":"desktop"})"}));
    nlohmann::ordered_json report;
    FillPlatformReport(report);
    // The report counts by event name alone: one level change to 3 gives a count of 1, not 3.
    EXPECT_EQ(report["analytics"]["getLevel"], 1);
    EXPECT_EQ(report["analytics"]["ad_video_over"], 1);
}

TEST_F(AppLifeFixture, LeavingSchedulesTheReminderAndComingBackCancelsIt) {
    Start("simulated");
    Frame();
    Frame(true);
    ASSERT_EQ(Pending().size(), 1u);
    const auto n = Pending()[0];
    EXPECT_EQ(n.id, 10);
    EXPECT_EQ(n.title, "Idle Ramparts");
    EXPECT_EQ(n.message, GameLocalizationWrap::Get("LocalNotificationMsg"));
    // A lookup that fell back to its own key would still pass the comparison above, so the text
    // must also differ from the key.
    EXPECT_NE(n.message, "LocalNotificationMsg");
    // 86400 seconds is one day after leaving.
    EXPECT_NEAR(n.fireAt, engine.wallClock().Now() + 86400, 1.0);
    EXPECT_TRUE(eng::AdServiceHost::Service()->paused());
    // The offline stamp first, then the reminder, then the ads; the save is folded last.
    EXPECT_EQ(steps, (Lines{"offline stamp with 0 pending", "ads paused with 1 pending",
                            "checkpoint after 1 pending"}));
    // Emptied so that the next comparison sees only what the return adds, and the count at the end
    // starts from here.
    steps.clear();

    Frame(false, true);
    EXPECT_TRUE(Pending().empty());
    EXPECT_FALSE(eng::AdServiceHost::Service()->paused());
    EXPECT_EQ(steps, Lines{"ads resumed with 0 pending"});  // the reminders went first

    // Two absences, then a return: every reminder goes.
    Frame(true);
    Frame(false, true);
    Frame(true);
    EXPECT_EQ(Pending().size(), 1u);
    Frame(false, true);
    EXPECT_TRUE(Pending().empty());

    engine.DeliverQuit();
    ASSERT_EQ(Pending().size(), 1u);
    // Each departure takes the next id: 10 for the first, 11 and 12 for the two absences, 13 for
    // quitting.
    EXPECT_EQ(Pending()[0].id, 13);
    // Two pauses and the quit since the list was emptied make three. Each found exactly one
    // reminder because every return had cancelled the one before.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "checkpoint after 1 pending"), 3);
}

TEST_F(AppLifeFixture, LeavingStoresTheOfflineStampAtTheMomentOfLeaving) {
    // Without recording, the real leave steps run, so the stamp is actually stored.
    Start("simulated", false);
    Frame();
    // The cast holds because the fixture builds its engine on a simulated clock.
    auto& wall = static_cast<eng::SimulatedWallClock&>(engine.wallClock());
    wall.Advance(500);
    Frame(true);
    const std::string stored = CodePlayerPrefs::GetString(GameData::OfflineTime, "");
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(GameData::getOfflineTimeText(), stored) << "written through to the save";
    // Away from the moment of leaving, not from the start 500 s before it.
    wall.Advance(100);
    // A stamp taken at the start would give 600 here: 500 before leaving plus 100 after.
    EXPECT_EQ(GameData::GetOfflineTimeToInt(TimeType::Second), 100);
}

TEST_F(AppLifeFixture, AnUnknownModeIsRefusedAndNoneGrantsRewardsWithoutAVideo) {
    // The refusal must leave the engine usable, since Start sets the platform up on the same one
    // next.
    EXPECT_THROW(SetupPlatform(engine, "sometimes", dir.str()), std::invalid_argument);
    Start("none");
    engine.Frame(1 / 60.f, false);
    int paid = 0;
    ADWrap::ShowVideo([&] { paid++; }, "adTip");
    // No frame runs between the request and this check, so the reward must be granted inside
    // ShowVideo itself.
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(Events().back(), "ad_video_noad {}");
}
