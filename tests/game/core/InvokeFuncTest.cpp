#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "game/core/InvokeFunc.h"

namespace {
// The scheduler on a simulated wall clock; Pump() is what the root component does each frame.
struct Scheduler : ::testing::Test {
    eng::ScopedContext ctx;
    eng::SimulatedWallClock* clock = new eng::SimulatedWallClock(1'700'000'000.0);
    eng::Engine engine{nullptr, std::unique_ptr<eng::WallClock>(clock)};
    std::vector<std::string> log;

    void Pump() {
        InvokeFunc::_HandleUpdateFuncs();
        InvokeFunc::_HandleInvokeFuncs();
    }
    // One 60 Hz frame: the clock moves, then the pumps run.
    void Frame() {
        clock->Advance(1 / 60.0);
        Pump();
    }
    Callbacks::Callback Note(std::string s) {
        return [this, s] { log.push_back(s); };
    }
};
}  // namespace

TEST_F(Scheduler, RunsOnceOnTheFirstPumpAtOrAfterItsTime) {
    const double start = clock->Now();
    EXPECT_EQ(InvokeFunc::AddInvokeFunc(0.9f, Note("c")), 0);
    double ranAt = 0;
    while (log.empty() && clock->Now() < start + 2) {
        Frame();
        if (!log.empty()) ranAt = clock->Now();
    }
    ASSERT_EQ(log.size(), 1u);
    EXPECT_GE(ranAt, start + 0.9f);
    EXPECT_LT(ranAt, start + 0.9f + 1 / 60.0 + 1e-9);
    // Until the next pump the ended call still holds its id.
    EXPECT_EQ(InvokeFunc::AddInvokeFunc(5, nullptr), 1);
    InvokeFunc::RemoveInvokeFunc(1);
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(InvokeFunc::AddInvokeFunc(5, nullptr), 0);
}

TEST_F(Scheduler, IdsAreReusedOnceCallsHaveRunAndBeenCleared) {
    EXPECT_EQ(InvokeFunc::AddInvokeFunc(0, Note("a")), 0);
    EXPECT_EQ(InvokeFunc::AddInvokeFunc(0, Note("b")), 1);
    Pump();  // both run in id order
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(InvokeFunc::AddInvokeFunc(0, Note("c")), 2);  // 0 and 1 await removal
    Pump();
    EXPECT_EQ(InvokeFunc::AddInvokeFunc(0, Note("d")), 0);
    EXPECT_EQ(InvokeFunc::pendingCount(), 1);  // c has run and leaves next pump; d waits
    Pump();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(Scheduler, RemovedCallsNeverRun) {
    const int active = InvokeFunc::AddInvokeFunc(1, Note("active"));
    Pump();
    InvokeFunc::RemoveInvokeFunc(active);
    // Removed in the same frame as requested, before the pump made it active.
    InvokeFunc::RemoveInvokeFunc(InvokeFunc::AddInvokeFunc(0, Note("pending")));
    InvokeFunc::RemoveInvokeFunc(42);  // never handed out: no effect
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(InvokeFunc::pendingCount(), 0);
}

TEST_F(Scheduler, CallScheduledFromACallbackRunsOnTheNextPump) {
    InvokeFunc::AddInvokeFunc(0, [&] {
        log.push_back("outer");
        InvokeFunc::AddInvokeFunc(0, Note("inner"));
    });
    Pump();
    EXPECT_EQ(log, (std::vector<std::string>{"outer"}));
    Pump();  // no time passes: delay 0 is due at once
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(Scheduler, CallDueInTheBackgroundRunsOnTheFirstFrameBack) {
    InvokeFunc::AddInvokeFunc(300, Note("offer"));
    Frame();
    clock->Advance(3600);  // an hour away, no frames
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"offer"}));
    Frame();
    EXPECT_EQ(log.size(), 1u);  // lateness is not made up
}

TEST_F(Scheduler, FailingCallbackEndsThePassAndIsRetried) {
    int failures = 1;
    InvokeFunc::AddInvokeFunc(0, [&] {
        if (failures-- > 0) throw std::runtime_error("boom");
        log.push_back("retried");
    });
    InvokeFunc::AddInvokeFunc(0, Note("behind"));
    const int errorsBefore = eng::EngineLog::ErrorCount();
    EXPECT_FALSE(InvokeFunc::_HandleInvokeFuncs());
    EXPECT_EQ(eng::EngineLog::ErrorCount(), errorsBefore + 1);
    EXPECT_NE(eng::EngineLog::Recent().back().find("boom"), std::string::npos);
    EXPECT_TRUE(log.empty());  // the item behind it waited
    EXPECT_TRUE(InvokeFunc::_HandleInvokeFuncs());
    EXPECT_EQ(log, (std::vector<std::string>{"retried", "behind"}));
}

TEST_F(Scheduler, UpdateCallbacksRunEveryPumpUntilRemoved) {
    int ticks = 0;
    const int id = InvokeFunc::AddUpdateFunc([&] { ticks++; });
    Pump();
    Pump();
    InvokeFunc::RemoveUpdateFunc(id);
    Pump();
    EXPECT_EQ(ticks, 2);
}

TEST_F(Scheduler, AClockSetBackCountsAsNoTimePassed) {
    // One call already waiting, one made after the jump: both run after their own delay of
    // forward time, not after the hour the clock went back.
    InvokeFunc::AddInvokeFunc(1.0f, Note("before"));
    for (int i = 0; i < 30; ++i) Frame();  // half a second passes
    clock->Advance(-3600);
    InvokeFunc::AddInvokeFunc(1.0f, Note("after"));
    int frames = 0;
    while (log.size() < 2 && frames < 600) {
        Frame();
        frames++;
    }
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after"}));
    EXPECT_LE(frames, 62);
    // Setting the clock forward again to where it was brings no call forward: a five-minute
    // wait stays about five minutes of play, however often the clock goes back and forth.
    InvokeFunc::AddInvokeFunc(300.0f, Note("offer"));
    Pump();
    for (int jumps = 0; jumps < 10; ++jumps) {
        clock->Advance(3600);
        Pump();
        clock->Advance(-3600);
        Pump();
    }
    EXPECT_EQ(log.back(), "after");
    // Past the latest moment seen, forward jumps count in full.
    clock->Advance(3600);
    Pump();
    clock->Advance(300);
    Pump();
    EXPECT_EQ(log.back(), "offer");
}

TEST_F(Scheduler, AFinishedCallLetsGoOfWhatItHeldAndItsEntryServesTheNext) {
    auto held = std::make_shared<int>(7);
    InvokeFunc::AddInvokeFunc(0, [this, held] { log.push_back(std::to_string(*held)); });
    Pump();  // runs
    Pump();  // retires it
    EXPECT_EQ(held.use_count(), 1);
    // The kept entry takes the next call, under its new id and with its own delay.
    EXPECT_EQ(InvokeFunc::AddInvokeFunc(0.5f, Note("next")), 0);
    Pump();
    EXPECT_EQ(log, (std::vector<std::string>{"7"}));
    for (int i = 0; i < 31; ++i) Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"7", "next"}));
}
