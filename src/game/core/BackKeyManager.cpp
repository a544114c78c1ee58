#include "game/core/BackKeyManager.h"

#include <vector>

#include "engine/core/Context.h"

namespace {
struct BackKeyState {
    std::vector<Callbacks::Callback> callbacks;
};
BackKeyState& S() {
    return eng::Context::Current().Get<BackKeyState>();
}
}  // namespace

void BackKeyManager::registerBackEvent(Callbacks::Callback callback) {
    S().callbacks.push_back(std::move(callback));
}

void BackKeyManager::unregisterBackEvent() {
    auto& cbs = S().callbacks;
    if (!cbs.empty()) cbs.pop_back();
}

void BackKeyManager::callEvnet() {
    auto& cbs = S().callbacks;
    if (cbs.empty() || !cbs.back()) return;
    // A copy: the entry may unregister itself (and so be destroyed) while it runs.
    Callbacks::Callback top = cbs.back();
    top();
}

int BackKeyManager::count() {
    return int(S().callbacks.size());
}
