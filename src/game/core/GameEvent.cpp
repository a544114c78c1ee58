#include "game/core/GameEvent.h"

#include <map>

#include "engine/core/Context.h"

namespace {
struct GameEventState {
    std::map<std::string, std::map<std::string, Callbacks::ParamCallback>> events;
};
GameEventState& S() {
    return eng::Context::Current().Get<GameEventState>();
}
}  // namespace

bool GameEvent::Register(const std::string& eventname, const std::string& key,
                         Callbacks::ParamCallback method, bool runImmediately) {
    auto& slot = S().events[eventname][key];
    slot = std::move(method);
    if (slot && runImmediately) {
        // The stored callback may replace itself while it runs: call a copy.
        Callbacks::ParamCallback first = slot;
        first({});
    }
    return true;
}

bool GameEvent::Unregister(const std::string& eventname, const std::string& key) {
    auto& events = S().events;
    auto ev = events.find(eventname);
    if (ev == events.end()) return false;
    return ev->second.erase(key) > 0;
}

void GameEvent::Dispatch(const std::string& eventname, const std::vector<std::any>& args) {
    auto& events = S().events;
    auto ev = events.find(eventname);
    if (ev == events.end()) return;
    std::vector<std::string> keys;
    keys.reserve(ev->second.size());
    for (auto& [key, cb] : ev->second) keys.push_back(key);
    for (const std::string& key : keys) {
        // Looked up again each time: earlier callbacks may have changed the table.
        auto it = ev->second.find(key);
        if (it == ev->second.end() || !it->second) continue;
        Callbacks::ParamCallback cb = it->second;
        cb(args);
    }
}
