#pragma once
// A connection of its own to the save file that folds the write-ahead log back into the
// file with passive checkpoints: it never waits for the game's writes and never makes them
// wait. The save's background thread owns one; it is not shared between threads.
#include <string>

struct sqlite3;

namespace eng {

class WalCheckpointer {
  public:
    struct Result {
        int logFrames = 0;  // frames in the log
        int copied = 0;     // frames now in the file
        std::string error;  // empty on success
    };

    // Throws PrefStoreError when the file cannot be opened.
    explicit WalCheckpointer(const std::string& path);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    Result RunOnce() { return Passive(m_db, m_path); }
    // A passive checkpoint on any connection to the save at `path`.
    static Result Passive(sqlite3* db, const std::string& path);

  private:
    std::string m_path;
    sqlite3* m_db = nullptr;
};

}  // namespace eng
