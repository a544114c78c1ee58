#pragma once
// Copies of the save taken before the moments that change much at once (paying offline
// earnings, importing a save): SQLite's online backup of the save file into
// <data-dir>/backups/, numbered, of which the newest kKeep stay. A copy is written under a
// temporary name and renamed when whole, and older copies are removed only after a new one
// is in place, so the only copy is never deleted. Stateless; safe on any thread with its
// own connection.
#include <string>

struct sqlite3;

namespace eng {

class SaveBackup {
  public:
    static constexpr int kKeep = 5;
    static constexpr const char* kFolder = "backups";

    struct Result {
        std::string file;   // the new copy; empty when none was made
        std::string error;  // why the copy was skipped; empty on success
        bool ok() const { return error.empty(); }
    };

    // Copies the database open on `source` into <dataDir>/backups/ as
    // backup-<number>-<reason>.sqlite and keeps the newest kKeep of them.
    static Result Take(sqlite3* source, const std::string& dataDir, const std::string& reason);
    // As Take, from a connection of its own to the save file at `savePath` (for a thread
    // other than the one that owns the game's connection).
    static Result TakeOfFile(const std::string& savePath, const std::string& dataDir,
                             const std::string& reason);
    // Online backup of `source` into the file `dest` (written whole, then renamed into place).
    // Returns the reason on failure, empty on success; never leaves a partial file.
    static std::string CopyTo(sqlite3* source, const std::string& dest);
};

}  // namespace eng
