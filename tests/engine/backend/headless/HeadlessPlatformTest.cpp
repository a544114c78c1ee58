// The headless platform's injected events, as the engine sees them frame by frame.
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/scene/Engine.h"

using namespace eng;

namespace {
// Members are built in this order and destroyed in reverse. The engine is handed a pointer to the
// platform, so the platform has to be declared first and outlive it.
struct HeadlessFixture : ::testing::Test {
    ScopedContext ctx;
    HeadlessPlatform platform{60, 40};
    Engine engine{&platform, std::make_unique<SimulatedWallClock>(0.0)};
    const Input& in() { return engine.input(); }
};
}  // namespace

TEST_F(HeadlessFixture, ClickIsDownOnOneFrameAndUpOnTheNext) {
    platform.Click({12, 30});
    // Both halves of the click are already queued, but a frame takes the press and leaves the
    // release for the next one. Otherwise game code polling once per frame could not see the
    // button held.
    engine.Frame(1 / 60.f);
    EXPECT_TRUE(in().GetMouseButtonDown(0));
    EXPECT_TRUE(in().GetMouseButton(0));
    EXPECT_FALSE(in().GetMouseButtonUp(0));
    EXPECT_EQ(in().mousePosition(), Vec2(12, 30));
    engine.Frame(1 / 60.f);
    EXPECT_FALSE(in().GetMouseButtonDown(0));
    EXPECT_TRUE(in().GetMouseButtonUp(0));
    EXPECT_FALSE(in().GetMouseButton(0));
    engine.Frame(1 / 60.f);
    EXPECT_FALSE(in().GetMouseButtonUp(0));
    EXPECT_EQ(platform.pendingEvents(), 0u);
}

TEST_F(HeadlessFixture, DragMovesBetweenPressAndRelease) {
    platform.PointerDown({1, 1});
    platform.PointerMove({5, 5});
    platform.PointerMove({9, 9});
    platform.PointerUp({9, 9});
    // All four events are waiting here. The frame consumes the press and both moves, then stops
    // before the release.
    engine.Frame(1 / 60.f);
    EXPECT_TRUE(in().GetMouseButtonDown(0));
    EXPECT_EQ(in().mousePosition(), Vec2(9, 9));  // moves ride along with the press
    engine.Frame(1 / 60.f);
    EXPECT_TRUE(in().GetMouseButtonUp(0));
}

TEST_F(HeadlessFixture, KeysTextAndAppEvents) {
    std::vector<std::string> seen;
    engine.onAppEvents = [&](const AppEvents& e) {
        if (e.pause) seen.push_back("pause");
        if (e.resume) seen.push_back("resume");
        if (e.quit) seen.push_back("quit");
    };
    platform.BackKey();
    platform.TypeText("ab");
    platform.TypeText("闲");
    platform.Backspace();
    platform.Enter();
    platform.Scroll(-2);
    engine.Frame(1 / 60.f);
    // Different kinds of input do not hold each other back: one frame delivers them all, with the
    // typed pieces joined in order.
    EXPECT_TRUE(in().backKeyDown());
    EXPECT_EQ(in().textTyped(), "ab闲");
    EXPECT_EQ(in().backspaces(), 1);
    EXPECT_TRUE(in().enterPressed());
    EXPECT_EQ(in().scrollDelta(), -2);

    platform.Pause();
    platform.Resume();
    platform.Quit();
    // The resume waits a frame behind the pause, so the paused state can be observed. The quit
    // waits too: had it come with the pause, the list would read pause, quit, resume.
    engine.Frame(1 / 60.f);
    EXPECT_TRUE(engine.paused());
    EXPECT_FALSE(in().backKeyDown());
    engine.Frame(1 / 60.f);
    EXPECT_FALSE(engine.paused());
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(seen, (std::vector<std::string>{"pause", "resume", "quit"}));
}

TEST_F(HeadlessFixture, RealTimeIsSimulatedAndTheScreenIsTheGivenSize) {
    EXPECT_EQ(platform.RealTime(), 0);
    // Simulated time moves by exactly the amount given, so the values can be compared without a
    // tolerance.
    platform.AdvanceRealTime(1.5);
    EXPECT_EQ(platform.RealTime(), 1.5);
    EXPECT_TRUE(platform.IsHeadless());
    EXPECT_EQ(engine.screenWidth(), 60);
    EXPECT_EQ(engine.screenHeight(), 40);
    EXPECT_EQ(platform.Renderer().OutputWidth(), 60);
}
