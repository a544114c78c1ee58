#pragma once
// The preference store of the run, kept in the context. The app opens the save file and
// hands it over at start; until then (and in tests) a fresh in-memory store serves.
#include <memory>

#include "engine/storage/IPrefStore.h"

namespace eng {

class PrefStore {
  public:
    static IPrefStore& Current();
    // Takes ownership; the previous store is closed. nullptr returns to an in-memory store.
    static void SetCurrent(std::unique_ptr<IPrefStore> store);
};

}  // namespace eng
