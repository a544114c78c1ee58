#pragma once
// A fresh run for the player-state tests: its own context, a known pass phrase, an
// in-memory save unless a test opens a file, and the engine log's recent lines cleared.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace testutil {

inline constexpr const char* kTestPassPhrase = "idle-ramparts-test-passphrase-32";

// The shipped settings with the test pass phrase, so that the known answers hold whatever
// the deployment's phrase is.
inline void UseTestSettings() {
    ::unsetenv("RAMPARTS_PREFS_PASSPHRASE");
    eng::Settings::Load();
    eng::Settings::SetAll({{"prefs.passphrase", kTestPassPhrase},
                           {"tables.key", eng::Settings::Require("tables.key")}});
}

struct StateFixture : ::testing::Test {
    eng::ScopedContext ctx;
    StateFixture() {
        UseTestSettings();
        eng::EngineLog::ClearRecent();
    }
    static bool LogMentions(const std::string& text) {
        for (const auto& line : eng::EngineLog::Recent())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace testutil
