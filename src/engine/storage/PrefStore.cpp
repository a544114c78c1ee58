/*
 * Keeps one store per context, together with the refusal handler and clock meant for it. Current
 * creates an in-memory store on first demand, and SetCurrent swaps in another. Handler and clock
 * are remembered apart from the store, so they can be set before or after it.
 */
#include "engine/storage/PrefStore.h"

#include "engine/core/Context.h"
#include "engine/storage/MemoryPrefStore.h"
#include "engine/storage/SqlitePrefStore.h"

namespace eng {
namespace {
struct PrefStoreState {
    std::unique_ptr<IPrefStore> store;
    std::function<void()> onRefused;
    std::function<double()> clock;

    void Equip(IPrefStore& s) const {
        s.SetRefusalHandler(onRefused);
        // An unset clock is not passed on, so the store keeps the one it has.
        if (clock) s.SetClock(clock);
    }
};
}  // namespace

IPrefStore& PrefStore::Current() {
    auto& s = Context::Current().Get<PrefStoreState>();
    if (!s.store) {
        s.store = std::make_unique<MemoryPrefStore>();
        s.Equip(*s.store);
    }
    return *s.store;
}

void PrefStore::SetCurrent(std::unique_ptr<IPrefStore> store) {
    auto& s = Context::Current().Get<PrefStoreState>();
    s.store = std::move(store);
    if (s.store) s.Equip(*s.store);
}

void PrefStore::SetRefusalHandler(std::function<void()> handler) {
    auto& s = Context::Current().Get<PrefStoreState>();
    s.onRefused = std::move(handler);
    if (s.store) s.Equip(*s.store);
}

void PrefStore::SetClock(std::function<double()> now) {
    auto& s = Context::Current().Get<PrefStoreState>();
    s.clock = std::move(now);
    if (s.store) s.Equip(*s.store);
}

SqlitePrefStore& PrefStore::OpenFile(const std::string& dataDir, double checkpointSeconds) {
    // If opening throws, SetCurrent is not reached and the current store stays in place.
    auto store = std::make_unique<SqlitePrefStore>(dataDir);
    store->StartCheckpointThread(checkpointSeconds);
    // Taken before the move; it stays valid until the store is replaced.
    SqlitePrefStore& ref = *store;
    SetCurrent(std::move(store));
    return ref;
}

}  // namespace eng
