#include "game/core/GameEvent.h"

#include <map>
#include <memory>

#include "engine/core/Context.h"

namespace {
// Shared so that a dispatch can hold a callback that replaces itself without copying it.
using Subscriber = std::shared_ptr<Callbacks::ParamCallback>;

struct GameEventState {
    std::map<std::string, std::map<std::string, Subscriber>> events;
    // The subscriber keys of each dispatch in progress (dispatches nest), kept with their
    // room so that telling the screens of a change allocates nothing once warm.
    std::vector<std::vector<std::string>> keyLists;
    size_t depth = 0;
};
GameEventState& S() {
    return eng::Context::Current().Get<GameEventState>();
}
}  // namespace

bool GameEvent::Register(const std::string& eventname, const std::string& key,
                         Callbacks::ParamCallback method, bool runImmediately) {
    auto& slot = S().events[eventname][key];
    // A list row re-binds under its own key on every scroll: a slot no dispatch is holding
    // takes the new callback in place, so re-binding allocates nothing.
    if (slot && method && slot.use_count() == 1)
        *slot = std::move(method);
    else
        slot = method ? std::make_shared<Callbacks::ParamCallback>(std::move(method)) : nullptr;
    if (slot && runImmediately) {
        // The stored callback may replace itself while it runs: hold it.
        const Subscriber first = slot;
        (*first)({});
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
    auto& s = S();
    auto ev = s.events.find(eventname);
    if (ev == s.events.end()) return;
    if (s.keyLists.size() <= s.depth) s.keyLists.resize(s.depth + 1);
    const size_t depth = s.depth++;
    struct Leave {
        GameEventState& s;
        ~Leave() { s.depth--; }
    } leave{s};
    // Copied into the kept strings first: callbacks may change the table as it runs.
    size_t n = 0;
    {
        auto& keys = s.keyLists[depth];
        if (keys.size() < ev->second.size()) keys.resize(ev->second.size());
        for (auto& [key, cb] : ev->second) keys[n++].assign(key);
    }
    for (size_t i = 0; i < n; ++i) {
        // Looked up again each time: earlier callbacks may have changed the table, and a
        // nested dispatch may have grown the list of lists.
        auto it = ev->second.find(s.keyLists[depth][i]);
        if (it == ev->second.end() || !it->second) continue;
        const Subscriber cb = it->second;
        (*cb)(args);
    }
}
