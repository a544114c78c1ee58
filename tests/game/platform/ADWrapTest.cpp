// The rewarded-video wrapper: one pending reward paid at most once, the game held while a
// video plays, and each request reported to analytics in order.
#include <algorithm>

#include "engine/core/Settings.h"
#include "engine/services/InstantAdService.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameConfigWrap.h"
#include "game/platform/PlatformFixture.h"

using platformtest::PlatformFixture;
using Kind = eng::AdService::NoticeKind;
using Lines = std::vector<std::string>;

namespace {
// Starts the wrapper on top of the platform fixture, whose scripted service sends a notice only
// when a test asks for it. Tests that must change settings before Init use PlatformFixture
// directly.
struct ADWrapFixture : PlatformFixture {
    ADWrapFixture() { ADWrap::Init(); }
    float TimeScale() { return engine.frameClock().timeScale(); }
    // Journal lines are an event name, a space and its parameters. Matching the name with that
    // space at position 0 keeps a longer name with the same beginning from being counted.
    int Count(const std::string& event) const {
        return int(std::count_if(journal.begin(), journal.end(), [&](const std::string& l) {
            return l.rfind(event + " ", 0) == 0;
        }));
    }
};
}  // namespace

// Runs the same four notices, with Rewarded doubled, through each distinct order and expects one
// payment every time. The second Rewarded finds nothing pending.
TEST_F(ADWrapFixture, ARewardIsPaidExactlyOnceInEveryOrderOfTheNotifications) {
    std::vector<Kind> order{Kind::Opened, Kind::Rewarded, Kind::Rewarded, Kind::Closed};
    // next_permutation stops after the last order in sorting sequence, so starting unsorted would
    // skip some. With one notice doubled there are 4! / 2! = 12 orders.
    std::sort(order.begin(), order.end());
    int orders = 0;
    do {
        journal.clear();
        int paid = 0;
        ADWrap::ShowVideo([&] { paid++; }, "coinAd");
        for (Kind k : order) ads->Send(k);
        EXPECT_EQ(paid, 1);
        EXPECT_FALSE(ADWrap::HasPendingReward());
        EXPECT_EQ(Count("ad_video_over"), 2);  // every reward notice is reported, paid or not
        // Time and sound are checked only where Closed follows Opened. In the other orders the
        // last of the two to arrive is Opened, so no close comes after the hold.
        const bool openedFirst = std::find(order.begin(), order.end(), Kind::Opened) <
                                 std::find(order.begin(), order.end(), Kind::Closed);
        if (openedFirst) {
            EXPECT_EQ(TimeScale(), 1.f);
            EXPECT_TRUE(SoundManager::GetSoundSwitch());
        }
        // Put back by hand, so that an order ending on Opened does not pass a stopped clock or
        // muted sound to the next one.
        engine.frameClock().SetTimeScale(1);
        SoundManager::ChangeSoundSwitchTemp(true);
        orders++;
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(orders, 12);
}

// There is one pending slot: the second request overwrites the first callback, which is then never
// run. Both requests still reach the service and analytics.
TEST_F(ADWrapFixture, ANewRequestReplacesTheUnpaidOne) {
    int first = 0, second = 0;
    ADWrap::ShowVideo([&] { first++; }, "coinAd");
    ADWrap::ShowVideo([&] { second++; }, "lootx3");
    EXPECT_EQ(ads->shows, (Lines{"coinAd", "lootx3"}));
    ads->Send(Kind::Rewarded);
    ads->Send(Kind::Rewarded);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(journal, (Lines{R"(ad_video_show {"from":"coinAd","adsource":"desktop"})",
                              R"(ad_video_show {"from":"lootx3","adsource":"desktop"})",
                              R"(ad_video_over {"source":"desktop"})",
                              R"(ad_video_over {"source":"desktop"})"}));
}

TEST_F(ADWrapFixture, WithNoVideoTheRewardIsPaidAtOnceAndTheDialogSaysSo) {
    // The suffix is added by the fixture's dialog hook when an ok callback is given without a
    // cancel one.
    const std::string dialog =
        "dialog " + GameLocalizationWrap::Get("NoAdsToShow") + " (one button)";
    // The uninstalled case has to come last: ads points into the installed service and is not
    // touched after Uninstall.
    for (bool service : {true, false}) {
        SCOPED_TRACE(service ? "no video ready" : "no service");
        journal.clear();
        ads->available = false;
        if (!service) eng::AdServiceHost::Uninstall(engine);
        int paid = 0;
        ADWrap::ShowVideo(
            [&] {
                paid++;
                journal.push_back("reward");
            },
            "gameResultWin");
        // No notice was sent, so the payment happened inside ShowVideo itself.
        EXPECT_EQ(paid, 1);
        EXPECT_FALSE(ADWrap::HasPendingReward());
        // The reward lands between the request and the dialog, so the player is already paid when
        // the message appears. The source reads "fullpage" here, against "desktop" when a video is
        // ready.
        EXPECT_EQ(journal, (Lines{R"(ad_video_show {"from":"gameResultWin","adsource":"fullpage"})",
                                  "reward", dialog, "ad_video_noad {}"}));
        EXPECT_FALSE(ADWrap::IsVideoPrepared());
    }
}

// Opened stops time and mutes sound; Closed must restore the player's own choice, not simply
// switch sound on. The third case, with sound off beforehand, tells the two apart.
TEST_F(ADWrapFixture, TimeAndSoundComeBackAsTheyWereRewardOrNot) {
    struct Case {
        const char* name;
        bool playerSound;
        bool rewarded;
    };
    for (const Case& c :
         {Case{"sound on, reward", true, true}, Case{"sound on, closed early", true, false},
          Case{"sound off, reward", false, true}}) {
        SCOPED_TRACE(c.name);
        SoundManager::ChangeSoundSwitch(c.playerSound);
        int paid = 0;
        ADWrap::ShowVideo([&] { paid++; }, "frenzyTime");
        ads->Send(Kind::Opened);
        EXPECT_EQ(TimeScale(), 0.f);
        EXPECT_FALSE(SoundManager::GetSoundSwitch());
        EXPECT_EQ(SoundManager::seVolume(), 0.f);
        if (c.rewarded) ads->Send(Kind::Rewarded);
        ads->Send(Kind::Closed);
        EXPECT_EQ(TimeScale(), 1.f);
        EXPECT_EQ(SoundManager::GetSoundSwitch(), c.playerSound);
        EXPECT_EQ(paid, c.rewarded ? 1 : 0);
        // An unpaid reward stays pending; a late reward notice still pays it.
        EXPECT_EQ(ADWrap::HasPendingReward(), !c.rewarded);
        ads->Send(Kind::Rewarded);
        // For the rewarded cases this last notice is a repeat and paid stays at 1; for the early
        // close it raises paid from 0 to 1. All three cases therefore end alike.
        EXPECT_EQ(paid, 1);
    }
}

TEST_F(ADWrapFixture, InitStartsTheServiceWithTheKeyAndTheDeviceId) {
    EXPECT_NE(ADWrap::_Instance(), nullptr);
    EXPECT_TRUE(ads->initialised());
    EXPECT_EQ(ads->userId(), "device-1");
    EXPECT_TRUE(ADWrap::ShowFullPage());
    // The full-page call reports success yet sends no analytics event and opens no dialog.
    EXPECT_TRUE(journal.empty());
    ADWrap::OnApplicationPause(true);
    EXPECT_TRUE(ads->paused());
    ADWrap::OnApplicationPause(false);
    EXPECT_FALSE(ads->paused());
    // Failures of the service are only logged; the reward waits.
    ADWrap::ShowVideo([] {}, "adTip");
    ads->Send(Kind::ShowFailed);
    EXPECT_TRUE(ADWrap::HasPendingReward());
}

// Built on the plain fixture because the key and the failing device must be in place before Init
// runs.
TEST_F(PlatformFixture, InitReadsTheConfiguredKeyAndGivesAnEmptyUserIdWhenTheDeviceFails) {
    eng::Settings::SetAll({{"ads.appKeyAndroid", "0badc0de"}});
    // The new setting reaches the wrapper through the game config, so it is loaded after SetAll
    // and before Init.
    GameConfigWrap::LoadConfig();
    services->failDeviceId = true;
    ADWrap::Init();
    EXPECT_EQ(ads->appKey(), "0badc0de");
    EXPECT_EQ(ads->userId(), "");
    EXPECT_EQ(LogLinesMentioning("no device id here"), 1);
}

TEST_F(PlatformFixture, AnInstantVideoHoldsTheGameForExactlyOneFrame) {
    // Takes the scripted service's place, so ads must not be used from here on.
    eng::AdServiceHost::Install(engine, std::make_unique<eng::InstantAdService>());
    ADWrap::Init();
    engine.Frame(1 / 60.f, false);
    ASSERT_TRUE(ADWrap::IsVideoPrepared());
    int paid = 0;
    ADWrap::ShowVideo([&] { paid++; }, "newDefender");
    std::vector<float> scales;
    for (int i = 0; i < 3; ++i) {
        engine.Frame(1 / 60.f, false);
        scales.push_back(engine.frameClock().timeScale());
    }
    // The scale is sampled after each frame: 0 after the first, with the video open, then 1 once
    // the second frame has closed it. A hold lasting longer would show another 0.
    EXPECT_EQ(scales, (std::vector<float>{0, 1, 1}));
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(ADWrap::IsVideoPrepared());
}
