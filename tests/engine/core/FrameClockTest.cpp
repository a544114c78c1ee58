// The frame clock: clamped steps, the time scale, and the unscaled time that runs on.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"

namespace {

TEST(FrameClock, StepsAreClampedScaledAndNeverNegative) {
    eng::FrameClock c;
    struct Step {
        float real, scale;
        float delta, unscaled;
    };
    const Step steps[] = {
        {0.1f, 1, 0.1f, 0.1f},
        {5.f, 1, eng::FrameClock::kMaxDelta, eng::FrameClock::kMaxDelta},  // a long stall
        {0.2f, 0.5f, 0.1f, 0.2f},
        {0.2f, 0, 0, 0.2f},  // a video holds the scale at 0: only unscaled time moves
        {-1.f, 1, 0, 0},
    };
    double time = 0, unscaled = 0;
    long frames = 0;
    for (const Step& s : steps) {
        c.SetTimeScale(s.scale);
        c.Advance(s.real);
        time += s.delta;
        unscaled += s.unscaled;
        EXPECT_FLOAT_EQ(c.deltaTime(), s.delta) << s.real;
        EXPECT_FLOAT_EQ(c.unscaledDeltaTime(), s.unscaled) << s.real;
        EXPECT_EQ(c.frameCount(), ++frames);
    }
    EXPECT_NEAR(c.time(), time, 1e-6);
    EXPECT_NEAR(c.unscaledTime(), unscaled, 1e-6);
    c.SetTimeScale(-2);
    EXPECT_EQ(c.timeScale(), 0) << "a negative scale stops time, never runs it back";
}

TEST(WallClock, TheSimulatedClockMovesWithFramesAndJumpsBothWays) {
    eng::SimulatedWallClock w(1000, 3600);
    w.OnFrame(0.5);
    EXPECT_DOUBLE_EQ(w.Now(), 1000.5);
    w.Advance(-600);
    EXPECT_DOUBLE_EQ(w.Now(), 400.5);
    w.Set(7);
    EXPECT_DOUBLE_EQ(w.Now(), 7);
    EXPECT_EQ(w.TimeZoneOffset(), 3600);
}

}  // namespace
