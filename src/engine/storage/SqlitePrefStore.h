#pragma once
// The save file: the preference store kept in <data-dir>/prefs.sqlite for the whole run.
// Reads are answered from a mirror in memory loaded at open; every set outside a
// transaction is committed to the file at once (WAL journal, synchronous=NORMAL, so a
// crash of the game loses nothing already set). The log is folded back into the file by a
// background thread every few seconds (StartCheckpointThread) and by Checkpoint() at quiet
// moments, so writes do not wait for a checkpoint. The log only starts afresh when a write
// finds it wholly folded in; when writes come too fast for that (a simulation writes
// thousands a second), the write that takes the log past kLogFramesBeforeCheckpoint folds
// it in itself, so the log and its index stop growing.
// A file that is not a database or fails its integrity check is moved aside, never
// deleted, and a fresh store starts. The file goes through SqliteSaveVfs, so one copy of the
// game at a time can have it open.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "engine/storage/MemoryPrefStore.h"
#include "engine/storage/SaveBackup.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqlitePrefStore : public IPrefStore {
  public:
    static constexpr const char* kFileName = "prefs.sqlite";
    // About 4 MiB of log; a game writing a few times a second never reaches it between
    // the background checkpoints.
    static constexpr int kLogFramesBeforeCheckpoint = 4096;

    // Opens or creates <dataDir>/prefs.sqlite, creating the folder when needed. Throws
    // PrefStoreError with the folder or file and the reason when it cannot be created,
    // opened or written.
    explicit SqlitePrefStore(const std::string& dataDir);
    ~SqlitePrefStore() override;
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

    std::optional<std::string> Find(const std::string& key) const override;
    bool Holds(const std::string& key, std::string_view value) const override;
    std::vector<std::string> AllKeys() const override;
    void Flush() override;
    // A passive checkpoint on the calling thread: never waits for a lock, may leave work
    // for the next one. For pause and quit.
    void Checkpoint() override;

    // Checkpoints from a thread of its own (a WalCheckpointer) every `intervalSeconds` until
    // the store closes.
    void StartCheckpointThread(double intervalSeconds);
    void StopCheckpointThread();

    // A copy into <data-dir>/backups/ on a thread of its own (one at a time: a second call
    // waits for the first). Its outcome is logged on this thread by the next Flush,
    // Checkpoint or WaitForBackup, and at close.
    void Backup(const std::string& reason) override;
    // Waits for the copy in flight and logs its outcome. Returns the outcome of the latest
    // copy, even when a Flush or Checkpoint already collected it (empty when none was taken).
    SaveBackup::Result WaitForBackup();
    // A whole copy of the save as it stands, written to `dest` with the online backup;
    // returns the reason on failure, empty on success.
    std::string KeepCopy(const std::string& dest);
    std::string folder() const override { return m_dir; }

    const std::string& path() const { return m_path; }
    // Where a damaged file found at open was moved; empty when there was none.
    const std::string& damagedCopy() const { return m_damagedCopy; }
    // Steps the file refused since open (a full disk); memory kept what the file has.
    int failedWrites() const { return health().refusedSteps; }
    // Caps the file at `pages` pages (1 KiB each) for this connection: a quota, and a full
    // disk for the tests.
    void LimitPages(int pages);
    int pageCount() const;

  protected:
    bool Write(const std::string& key, const std::string& value) override;
    bool Erase(const std::string& key) override;
    bool OnBegin() override;
    bool OnCommit() override;
    void OnRollback() override;

  private:
    void Open();
    void Close();
    void MoveAside(const std::string& reason);
    // Runs a prepared statement without results; a failure is a refusal.
    bool Step(sqlite3_stmt* stmt, const char* what);
    WriteFault Classify(int rc) const;
    void RollbackFile();
    void ReportCheckpointTrouble();
    void CheckpointLoop(double intervalSeconds);
    void ReportBackup(const SaveBackup::Result& r);

    std::string m_dir;
    std::string m_path;
    std::string m_damagedCopy;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_rollback = nullptr;
    MemoryPrefStore m_mirror;

    std::thread m_checkpointer;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::string m_checkpointTrouble;  // set by the thread, logged on the main thread

    std::thread m_backupThread;
    SaveBackup::Result m_backupResult;  // written by the backup thread before it ends
    SaveBackup::Result m_lastBackup;    // the latest outcome collected on this thread
    std::atomic<bool> m_backupDone{false};
};

}  // namespace eng
