/*
 * Keeps the run's store in the context and makes an in-memory one whenever Current() finds none,
 * which also covers the time after SetCurrent(nullptr).
 */
#include "engine/storage/PrefStore.h"

#include "engine/core/Context.h"
#include "engine/storage/MemoryPrefStore.h"
#include "engine/storage/SqlitePrefStore.h"

namespace eng {
namespace {
struct PrefStoreState {
    std::unique_ptr<IPrefStore> store;
};
}  // namespace

IPrefStore& PrefStore::Current() {
    auto& s = Context::Current().Get<PrefStoreState>();
    if (!s.store) s.store = std::make_unique<MemoryPrefStore>();
    return *s.store;
}

void PrefStore::SetCurrent(std::unique_ptr<IPrefStore> store) {
    Context::Current().Get<PrefStoreState>().store = std::move(store);
}

SqlitePrefStore& PrefStore::OpenFile(const std::string& dataDir, double checkpointSeconds) {
    // Installed only after the open and the thread start have succeeded, so an exception leaves
    // the current store in place.
    auto store = std::make_unique<SqlitePrefStore>(dataDir);
    store->StartCheckpointThread(checkpointSeconds);
    SqlitePrefStore& ref = *store;
    SetCurrent(std::move(store));
    return ref;
}

}  // namespace eng
