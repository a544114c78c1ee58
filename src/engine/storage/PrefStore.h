#pragma once
// The preference store of the run, kept in the context. The app opens the save file and
// hands it over at start; until then (and in tests) a fresh in-memory store serves.
#include <functional>
#include <memory>
#include <string>

#include "engine/storage/IPrefStore.h"

namespace eng {

class SqlitePrefStore;

class PrefStore {
  public:
    static constexpr double kCheckpointSeconds = 5.0;

    static IPrefStore& Current();
    // Takes ownership; the previous store is closed. nullptr returns to an in-memory store.
    // The run's refusal handler and clock go to the new store.
    static void SetCurrent(std::unique_ptr<IPrefStore> store);
    // The run's handler of refused steps and the clock of the retry pace (IPrefStore), for
    // the current store and every later one.
    static void SetRefusalHandler(std::function<void()> handler);
    static void SetClock(std::function<double()> now);
    // Opens <dataDir>/prefs.sqlite as the run's store, checkpointing from a background thread
    // every `checkpointSeconds`. Throws PrefStoreError when the folder is unusable. The app
    // also calls Current().Checkpoint() when it is paused; closing the store (quit, or the
    // end of the context) checkpoints last.
    // Copies the save into <data-dir>/backups/ off the frame (keeping the last five); the
    // log says where the copy went or why it was skipped. Nothing to copy in memory.
    static void Backup(const std::string& reason) { Current().Backup(reason); }
    static SqlitePrefStore& OpenFile(const std::string& dataDir,
                                     double checkpointSeconds = kCheckpointSeconds);
};

}  // namespace eng
