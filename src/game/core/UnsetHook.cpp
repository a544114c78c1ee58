/*
 * Keeps the names already reported in the current context, so Report logs a name only the first
 * time and WasReported can look it up without changing the set.
 */
#include "game/core/UnsetHook.h"

#include <set>
#include <string>

#include "engine/core/Context.h"
#include "game/core/Logs.h"

namespace {
struct UnsetHookState {
    // The transparent comparator lets find take a string_view without building a string.
    std::set<std::string, std::less<>> reported;
};
UnsetHookState& S() {
    return eng::Context::Current().Get<UnsetHookState>();
}
}  // namespace

void UnsetHook::Report(std::string_view name) {
    auto& reported = S().reported;
    if (reported.find(name) != reported.end()) return;
    reported.emplace(name);
    Logs::Log(std::string(name) + " is not wired");
}

bool UnsetHook::WasReported(std::string_view name) {
    const auto& reported = S().reported;
    return reported.find(name) != reported.end();
}
