#include "engine/storage/PrefStore.h"

#include "engine/core/Context.h"
#include "engine/storage/MemoryPrefStore.h"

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

}  // namespace eng
