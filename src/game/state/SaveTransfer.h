#pragma once
// Export and import of the whole save through SaveArchive files, over the run's preference
// store. An import checks the whole file first; only then does it copy the store into the
// backup folder, keep it aside whole as prefs.sqlite.before-import-<time>, and replace every
// row in one commit. A refused file changes nothing.
//
// The settings window cannot swap the rows under a running game (its caches would write
// the old progress back), so it stages a checked file as <data-dir>/import.pending, which
// the next start imports before the progress loads.
#include <string>

class SaveTransfer {
  public:
    // The file the settings window exports to and imports from, in the data folder.
    static constexpr const char* kWindowFile = "idle-ramparts.save";
    static constexpr const char* kPendingFile = "import.pending";

    struct Outcome {
        bool ok = false;
        std::string message;  // what was done, or why nothing was
    };

    static Outcome Export(const std::string& file);
    // Reads and checks the whole of `file` without touching anything; the reason when refused.
    static Outcome Check(const std::string& file);
    static Outcome Import(const std::string& file);
    // Checks `file` and copies it to the pending import of the data folder.
    static Outcome Stage(const std::string& file);
    // Imports and removes a staged file when there is one; logs the outcome. Call after
    // the store is open and before the progress loads.
    static void ImportPending();
    // <data-dir>/<name> of the run's save; empty when the store has no folder.
    static std::string InDataFolder(const std::string& name);
};
