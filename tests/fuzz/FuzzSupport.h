#pragma once
// What every fuzz target shares: the input as text, and one run context made on the first
// input with the shipped settings and a fixed test pass phrase.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Context.h"
#include "engine/core/Settings.h"

namespace fuzz {

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline void EnsureContext() {
    static std::unique_ptr<eng::ScopedContext> context;
    if (context) return;
    context = std::make_unique<eng::ScopedContext>();
    eng::Settings::SetAll(
        {{"prefs.passphrase", "fuzz-passphrase-of-some-length"}, {"tables.key", "Fuzz8key"}});
}

}  // namespace fuzz
