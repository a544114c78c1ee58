/*
 * Pins down the game's clock readings, local-day arithmetic and countdown texts. The fixture runs
 * an engine on a simulated wall clock parked one second before a local midnight, so its tests
 * cross the day boundary by moving the clock, not by waiting. Without an engine the readings are
 * compared with the system clock instead. The text cases are plain value checks and need no clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>

#include "engine/scene/Engine.h"
#include "game/core/TimeUtil.h"

namespace {
// 28800 s ahead of UTC, so local day 19000 begins that much before 19000 * 86400, at 1641571200.
constexpr int kZone = 8 * 3600;  // UTC+8
// Local midnight starting local day 19000.
constexpr double kMidnight = 19000.0 * 86400 - kZone;

struct TimeUtilFixture : ::testing::Test {
    eng::ScopedContext ctx;
    // The engine owns the clock; this pointer only lets a test move it. It must stay declared
    // before engine, whose initialiser reads it.
    eng::SimulatedWallClock* clock = new eng::SimulatedWallClock(kMidnight - 1, kZone);
    eng::Engine engine{nullptr, std::unique_ptr<eng::WallClock>(clock)};
};
}  // namespace

TEST_F(TimeUtilFixture, ReadsTheEngineWallClock) {
    EXPECT_EQ(TimeUtil::TimeZoneInSecond(), kZone);
    EXPECT_DOUBLE_EQ(TimeUtil::GetCurrentTime(), kMidnight - 1);
    EXPECT_DOUBLE_EQ(TimeUtil::GetCurrentTimeMillsecond(), (kMidnight - 1) * 1000);
    engine.Frame(0.25f);  // the simulated clock runs with the frames
    EXPECT_DOUBLE_EQ(TimeUtil::GetCurrentTime(), kMidnight - 0.75);
}

TEST_F(TimeUtilFixture, DayChangesAtLocalMidnight) {
    EXPECT_EQ(TimeUtil::GetCurrentDay(), 18999);  // 23:59:59
    EXPECT_FLOAT_EQ(TimeUtil::GetNextDay(), 1.f);
    clock->Advance(1);  // 00:00:00
    EXPECT_EQ(TimeUtil::GetCurrentDay(), 19000);
    EXPECT_FLOAT_EQ(TimeUtil::GetNextDay(), 86400.f);
    EXPECT_EQ(TimeUtil::GetCurrentDay(kMidnight + 86399.5), 19000);
    // One second before local day 0: -1 / 86400 floors to -1, where truncation would give 0.
    EXPECT_EQ(TimeUtil::GetCurrentDay(-kZone - 1.0), -1);  // floor, not truncation
    EXPECT_EQ(TimeUtil::GetCurrentDay(1e300), INT_MAX);    // a damaged stamp
    // Casting NaN to int is undefined in C++, so the result has to be chosen explicitly.
    EXPECT_EQ(TimeUtil::GetCurrentDay(std::nan("")), INT_MIN);
}

TEST(TimeUtilWithoutEngine, FallsBackToTheSystemClock) {
    eng::ScopedContext ctx;
    using namespace std::chrono;
    const double now = duration<double>(system_clock::now().time_since_epoch()).count();
    // The two readings are taken at different moments, hence the wide tolerance.
    EXPECT_NEAR(TimeUtil::GetCurrentTime(), now, 60);
    EXPECT_EQ(TimeUtil::TimeZoneInSecond(), eng::LocalTimeZoneOffset());
}

TEST(TimeUtilText, PadAndCountdowns) {
    EXPECT_EQ(TimeUtil::pad(7, 2), "07");
    EXPECT_EQ(TimeUtil::pad(123, 2), "123");
    EXPECT_EQ(TimeUtil::pad(0, 3), "000");
    struct Case {
        float rem;
        bool withday, fullhour;
        const char* text;
    };
    // 90061 is 86400 + 3600 + 60 + 1: one day and 01:01:01, or 25 hours when days are not split
    // off. Zero hours are left out unless fullhour is set, and zero minutes then show as a single
    // 0.
    const Case cases[] = {
        {90061, true, false, "1 days 01:01:01"},
        {90061, false, false, "25:01:01"},
        {90061, true, true, "1 days 01:01:01"},
        {3725, false, false, "01:02:05"},
        {3725.9f, true, false, "01:02:05"},  // fractions dropped
        {65, false, true, "00:01:05"},
        {65, false, false, "01:05"},
        {65, true, false, "01:05"},
        {5, false, false, "0:05"},
        {0, false, false, "0:00"},
        {86400, false, false, "24:00:00"},
        {86400, true, false, "1 days 00:00:00"},
        {360000, false, false, "100:00:00"},
        {-5, false, false, "0:00"},
        {std::nanf(""), false, false, "0:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeUtil::FormatRemainTimeSimple(c.rem, c.withday, c.fullhour), c.text)
            << c.rem << " withday=" << c.withday << " fullhour=" << c.fullhour;
}
