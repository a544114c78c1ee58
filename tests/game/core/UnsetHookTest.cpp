/*
 * Calls a hook slot while it is empty and again once it is filled. An empty slot yields a default
 * result and one log line per run, however often it is called.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "game/core/UnsetHook.h"
#include "support/StateFixture.h"

namespace {

int LinesMentioning(const std::string& text) {
    int n = 0;
    for (const auto& line : eng::EngineLog::Recent()) n += line.find(text) != std::string::npos;
    return n;
}

TEST(UnsetHook, AnUnsetSlotIsNamedOnceAndASetOneRuns) {
    eng::ScopedContext ctx;
    eng::EngineLog::ClearRecent();
    std::function<int(int)> twice;
    // Sixty calls stand for a second of frames; a report per call would flood the log.
    for (int frame = 0; frame < 60; ++frame) EXPECT_EQ(UnsetHook::Call(twice, "Test.twice", 4), 0);
    EXPECT_EQ(LinesMentioning("Test.twice is not wired"), 1);
    EXPECT_TRUE(UnsetHook::WasReported("Test.twice"));
    EXPECT_FALSE(UnsetHook::WasReported("Test.other"));

    twice = [](int v) { return 2 * v; };
    EXPECT_EQ(UnsetHook::Call(twice, "Test.twice", 4), 8);

    // A new run names it again.
    eng::ScopedContext next;
    // Cleared so that the count below covers the second run alone.
    eng::EngineLog::ClearRecent();
    UnsetHook::Call(std::function<void()>(), "Test.twice");
    EXPECT_EQ(LinesMentioning("Test.twice is not wired"), 1);
}

}  // namespace
