// The desktop's rewarded-video services as the game sees them through their notifications,
// frame by frame on fixed frame times.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/services/AdServiceHost.h"
#include "engine/services/InstantAdService.h"
#include "engine/services/NoAdService.h"
#include "engine/services/SimulatedAdService.h"
#include "engine/services/VideoOverlay.h"

using namespace eng;
using Names = std::vector<std::string>;

namespace {

// Writes what each notification says into a list.
AdListener Recorder(Names& heard) {
    // The lambdas hold a reference to the list, so the list has to outlive any service this
    // listener is given to. Availability is written as "ready" or "unready", and the error of a
    // failed show is dropped, so the tests compare order and kind but not error details.
    AdListener l;
    l.onVideoOpened = [&] { heard.push_back("opened"); };
    l.onVideoClosed = [&] { heard.push_back("closed"); };
    l.onRewarded = [&](const AdPlacement& p) { heard.push_back("rewarded:" + p.placementName); };
    l.onShowFailed = [&](const AdError&) { heard.push_back("failed"); };
    l.onAvailabilityChanged = [&](bool a) { heard.push_back(a ? "ready" : "unready"); };
    l.onVideoStarted = [&] { heard.push_back("started"); };
    l.onVideoEnded = [&] { heard.push_back("ended"); };
    return l;
}

// What the game under the video sees of the input.
struct InputProbe : Component {
    // Each frame adds the input's bools as 0 or 1, so a press swallowed by the video leaves the
    // sums unchanged however many frames pass.
    int presses = 0, releases = 0, backs = 0;
    void Update(float) override {
        const Input& in = Engine::Current().input();
        presses += in.GetMouseButtonDown(0);
        releases += in.GetMouseButtonUp(0);
        backs += in.backKeyDown();
    }
};

// The destructor body runs before any member is destroyed, so the service is uninstalled while
// both the engine and the list its listener writes to still exist.
struct AdFixture : ::testing::Test {
    ScopedContext ctx;
    Engine engine{nullptr, std::make_unique<SimulatedWallClock>(1000.0)};
    Names heard;

    ~AdFixture() override { AdServiceHost::Uninstall(engine); }

    template <class S, class... A>
    S* Install(A&&... args) {
        // The listener goes in before the service is handed over, so even its first notification
        // is recorded. Ownership moves to the host; the returned pointer is only borrowed and must
        // not be used once the service is uninstalled.
        auto s = std::make_unique<S>(std::forward<A>(args)...);
        S* raw = s.get();
        raw->SetListener(Recorder(heard));
        AdServiceHost::Install(engine, std::move(s));
        return raw;
    }
    // Quarter seconds add up exactly.
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest whole number of frames: 0.75 s gives 3.5, cut to 3
        // frames, and 30 s gives 120.
        for (int i = 0; i < int(seconds * 4 + 0.5); ++i) engine.Frame(0.25f, false);
    }
    // Empties the list while returning it, so each expectation covers just the notifications since
    // the previous Take.
    Names Take() { return std::exchange(heard, {}); }
    GameObject* Overlay() { return engine.scene().Find(VideoOverlay::kObjectName); }
};

// Seconds, as the first test plays them out: 1 from Init to "ready", 2 of video, 0.5 of end card,
// then 1 more until the next video is ready.
const SimulatedAdService::Timing kTiming{1, 2, 0.5, 1};

}  // namespace

TEST_F(AdFixture, SimulatedVideoRunsOnRealTimeAndReportsInARealisticOrder) {
    auto* ads = Install<SimulatedAdService>(kTiming);
    EXPECT_FALSE(ads->IsRewardedVideoAvailable());
    ads->Init("key");
    // Three of the four quarter seconds of loading: the service has announced that it has no video
    // yet, and only the fourth frame completes the load.
    Run(0.75);
    EXPECT_EQ(Take(), Names{"unready"});
    Run(0.25);
    EXPECT_EQ(Take(), Names{"ready"});
    EXPECT_TRUE(ads->IsRewardedVideoAvailable());

    // A playing video stops game time: the service must not care.
    engine.frameClock().SetTimeScale(0);
    ads->ShowRewardedVideo("coinAd");
    EXPECT_TRUE(heard.empty());  // nothing is delivered inside the call
    EXPECT_FALSE(ads->IsRewardedVideoAvailable());
    Run(0.25);
    EXPECT_EQ(Take(), (Names{"unready", "opened", "started"}));
    ASSERT_NE(Overlay(), nullptr);
    // The frame that opened the video already counted, so 0.25 + 1.5 of the 2 seconds are gone and
    // 0.25 is left. The next frame ends the video and brings the reward, while "closed" waits for
    // the end card.
    Run(1.5);
    EXPECT_TRUE(heard.empty());
    EXPECT_DOUBLE_EQ(ads->timeLeft(), 0.25);
    Run(0.25);
    EXPECT_EQ(Take(), (Names{"ended", "rewarded:coinAd"}));
    EXPECT_NE(Overlay(), nullptr);  // the end card
    Run(0.5);
    EXPECT_EQ(Take(), Names{"closed"});
    EXPECT_EQ(Overlay(), nullptr);
    Run(1);
    EXPECT_EQ(Take(), Names{"ready"});
    ads->ShowRewardedVideo("again");
    Run(0.25);
    EXPECT_EQ(Take(), (Names{"unready", "opened", "started"}));
}

TEST_F(AdFixture, TheCloseButtonEndsTheVideoEarlyWithoutRewardAndNothingUnderneathIsTouched) {
    auto* ads = Install<SimulatedAdService>(kTiming);
    auto* probe = engine.scene().CreateGameObject("game")->AddComponent<InputProbe>();
    ads->Init("key");
    Run(1);
    ads->ShowRewardedVideo("lootx3");
    Run(0.25);
    Take();

    const Rect close =
        VideoOverlay::CloseButtonRect(float(engine.screenWidth()), float(engine.screenHeight()));
    // The hook feeds its input into a single frame and is then removed. A tap therefore takes two
    // calls, one for the press and one for the release, as it would over real frames.
    auto frameWith = [&](auto feed) {
        engine.SetInputHook([feed](Input& in, AppEvents&) { feed(in); });
        engine.Frame(0.25f, false);
        engine.SetInputHook(nullptr);
    };
    // A tap beside the button and the back key only get swallowed.
    frameWith([](Input& in) { in.PointerDown({5, 5}); });
    frameWith([](Input& in) {
        in.PointerUp({5, 5});
        in.BackKey();
    });
    // Had the back key or the tap at (5, 5) closed the video, the state would no longer be Playing
    // here.
    EXPECT_EQ(ads->state(), SimulatedAdService::State::Playing);
    // Scripts find the button by name, at its place on the screen.
    GameObject* button = engine.scene().Find("VideoOverlay/btnClose");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->transform().position().xy(), close.center());

    frameWith([&](Input& in) { in.PointerDown(close.center()); });
    frameWith([&](Input& in) { in.PointerUp(close.center()); });
    // Neither "ended" nor "rewarded" comes before "closed": that is how the game tells an early
    // close from a video watched to its end.
    EXPECT_EQ(Take(), Names{"closed"});
    EXPECT_EQ(probe->presses + probe->releases + probe->backs, 0);
    Run(0.25);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(ads->state(), SimulatedAdService::State::Loading);

    // With the video gone the game gets its input again.
    frameWith([](Input& in) { in.PointerDown({5, 5}); });
    EXPECT_EQ(probe->presses, 1);
    Run(2);
    EXPECT_EQ(Take(), Names{"ready"});  // no reward ever came
}

TEST_F(AdFixture, APausedApplicationHoldsTheCountdown) {
    auto* ads = Install<SimulatedAdService>(kTiming);
    ads->Init("key");
    Run(1);
    ads->ShowRewardedVideo("p");
    Run(0.5);
    // Half of the 2 seconds has not yet passed when the pause begins: 0.5 s are used up and 1.5 s
    // remain. The 30 s of frames must not touch them, so after resuming 1.25 s stay silent and the
    // last 0.25 s ends the video.
    ads->OnApplicationPause(true);
    Run(30);
    Take();
    EXPECT_DOUBLE_EQ(ads->timeLeft(), 1.5);
    ads->OnApplicationPause(false);
    Run(1.25);
    EXPECT_TRUE(heard.empty());
    Run(0.25);
    EXPECT_EQ(Take(), (Names{"ended", "rewarded:p"}));
}

TEST_F(AdFixture, InstantRunsTheWholeSequenceWithinTwoFramesAndNoneNeverHasAVideo) {
    auto* instant = Install<InstantAdService>();
    instant->ShowRewardedVideo("early");  // not started yet
    instant->Init("key");
    Run(0.25);
    // The show before Init is refused, but its failure waits for the next frame like every other
    // notification and comes ahead of "ready".
    EXPECT_EQ(Take(), (Names{"failed", "ready"}));
    instant->ShowRewardedVideo("claimWindow3");
    // A second show while the first is under way gets its own "failed", queued behind the first
    // one's opening, and leaves the first video and its reward alone.
    instant->ShowRewardedVideo("twice");
    Run(0.25);
    EXPECT_EQ(Take(), (Names{"unready", "opened", "started", "failed"}));
    Run(0.25);
    EXPECT_EQ(Take(), (Names{"ended", "rewarded:claimWindow3", "closed", "ready"}));

    auto* none = Install<NoAdService>();
    none->Init("key");
    none->ShowRewardedVideo("coinAd");
    Run(5);
    EXPECT_EQ(Take(), (Names{"unready", "failed"}));
    EXPECT_FALSE(none->IsRewardedVideoAvailable());
}

TEST_F(AdFixture, AHandlerThatThrowsDoesNotStopTheOthers) {
    auto* ads = Install<InstantAdService>();
    AdListener l = Recorder(heard);
    // This handler replaces the recording one, so "opened" is missing from the expected list by
    // design. What matters is that everything after it still arrives.
    l.onVideoOpened = [] { throw std::runtime_error("reward code failed"); };
    ads->SetListener(l);
    ads->Init("key");
    // Called before any frame has run, yet no "failed" is expected: the instant service can show
    // as soon as Init has returned.
    ads->ShowRewardedVideo("p");
    Run(0.5);
    EXPECT_EQ(Take(),
              (Names{"ready", "unready", "started", "ended", "rewarded:p", "closed", "ready"}));
}

TEST(VideoOverlayDrawing, CoversEveryCanvasWithADarkScreenAndACloseButton) {
    ScopedContext ctx;
    HeadlessPlatform platform{90, 160};
    Engine engine{&platform, std::make_unique<SimulatedWallClock>(0.0)};
    RenderSystem render(platform);
    // White gives the darkness check its meaning: without the overlay the corner would add up to
    // 765, far above the limit of 120.
    render.clearColor = Color::White();
    engine.AddSystem(&render);
    auto ads = std::make_unique<SimulatedAdService>(kTiming);
    SimulatedAdService* raw = ads.get();
    AdServiceHost::Install(engine, std::move(ads));
    raw->Init("key");
    for (int i = 0; i < 4; ++i) engine.Frame(0.25f, false);
    raw->ShowRewardedVideo("p");
    engine.Frame(0.25f);
    engine.Frame(0.25f);

    ImageData frame;
    ASSERT_TRUE(render.ReadLastFrame(frame));
    const uint8_t* corner = frame.pixel(1, 158);  // bottom-left, outside the panel
    EXPECT_LT(corner[0] + corner[1] + corner[2], 3 * 40);
    const Rect close = VideoOverlay::CloseButtonRect(90, 160);
    // Image rows count down from the top while the rectangle's y counts up, so its top edge yMax
    // lies at row 160 - yMax. One pixel further in on both axes avoids the edge itself.
    const uint8_t* button = frame.pixel(int(close.x) + 1, 160 - int(close.yMax()) + 1);
    EXPECT_EQ(button[0], 0x3a);
    AdServiceHost::Uninstall(engine);
    // The render system is declared after the engine and so is destroyed first; it has to be taken
    // out before the engine is left with a pointer to it.
    engine.RemoveSystem(&render);
}
