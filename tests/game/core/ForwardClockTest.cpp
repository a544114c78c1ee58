// The game's time under a wall clock that jumps back and forth.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/core/ForwardClock.h"

namespace {

constexpr double kT = 1766400000;

struct Reading {
    double wall;
    double game;
};

void Expect(const std::vector<Reading>& readings) {
    ForwardClock clock;
    for (size_t i = 0; i < readings.size(); ++i)
        EXPECT_DOUBLE_EQ(clock.Read(readings[i].wall), readings[i].game) << "reading " << i;
}

}  // namespace

TEST(ForwardClock, FollowsAClockThatOnlyMovesForward) {
    Expect({{kT, kT}, {kT + 0.5, kT + 0.5}, {kT + 3600, kT + 3600}, {kT + 3600, kT + 3600}});
}

TEST(ForwardClock, ASetBackClockHoldsTheLatestMomentAndRunsOnWithRealTime) {
    Expect({
        {kT, kT},
        {kT - 3600, kT},             // an hour back: the time stays
        {kT - 3599.5, kT + 0.5},     // frames still count, from the latest moment
        {kT - 3599, kT + 1},         //
        {kT + 1, kT + 2},            // forward again to where it was: one step, no hour
        {kT + 2, kT + 3},            // still behind by a second: small steps count in full
        {kT + 4, kT + 4},            // past the gap: the wall clock again
        {kT + 5, kT + 5},            //
        {kT + 5 - 300, kT + 5},      // the trick: back 300 s ...
        {kT + 5, kT + 6},            // ... and forward again gains a step at most
        {kT + 5 + 7200, kT + 7205},  // a real absence past the latest moment counts
    });
}

TEST(ForwardClock, ASavedMomentLaterThanTheClockIsWhereTheTimeGoesOn) {
    ForwardClock clock;
    clock.Read(kT - 86400);
    clock.SeenUntil(kT);
    EXPECT_DOUBLE_EQ(clock.Read(kT - 86400), kT);
    EXPECT_DOUBLE_EQ(clock.Behind(), 86400);
    EXPECT_DOUBLE_EQ(clock.Read(kT - 86400 + 0.25), kT + 0.25);
    clock.SeenUntil(kT - 5);  // earlier moments change nothing
    clock.SeenUntil(std::numeric_limits<double>::infinity());
    clock.SeenUntil(std::nan(""));
    EXPECT_DOUBLE_EQ(clock.Read(kT - 86400 + 0.25), kT + 0.25);
    // A clock that reads no number is skipped.
    EXPECT_DOUBLE_EQ(clock.Read(std::nan("")), kT + 0.25);
    EXPECT_DOUBLE_EQ(clock.Read(kT - 86400 + 0.5), kT + 0.5);
    EXPECT_DOUBLE_EQ(clock.Read(kT + 10), kT + 10);
    EXPECT_DOUBLE_EQ(clock.Behind(), 0);
}
