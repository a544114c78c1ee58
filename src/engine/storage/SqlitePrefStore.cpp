/*
 * Keeps the preferences in an SQLite file with a write-ahead log, plus a full copy in memory that
 * answers the key lookups. Open loads the rows into that mirror; a change goes to the file first
 * and reaches the mirror only when SQLite accepted it, and groups run as a transaction on both
 * sides. One background thread checkpoints the log and another takes backups, each by path rather
 * than through the game's connection. What they report is held until a call on the store's own
 * side logs it, and both are joined before the connection closes.
 */
#include "engine/storage/SqlitePrefStore.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/storage/SqliteMemory.h"
#include "engine/storage/SqliteSaveVfs.h"
#include "engine/storage/WalCheckpointer.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

// The file is there but is not a usable save: it is moved aside, not reported.
struct DamagedFile : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Extended codes carry the primary one in their low byte: 779 (a corrupt index) masks to 11,
// SQLITE_CORRUPT.
bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs SQL that returns at most one interesting text (pragmas); throws on failure.
std::string QueryText(sqlite3* db, const char* sql, const std::string& file) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    std::string result;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            if (const unsigned char* t = sqlite3_column_text(stmt, 0))
                result = reinterpret_cast<const char*>(t);
            // Runs the statement to its end, so that it takes full effect and an error after the
            // first row is still noticed.
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            }
        }
    }
    sqlite3_finalize(stmt);
    if (rc == SQLITE_OK || rc == SQLITE_DONE) return result;
    const std::string why = fmt::format("{} failed: {}", sql, sqlite3_errmsg(db));
    if (IsDamageCode(rc)) throw DamagedFile(why);
    // A lock held elsewhere gets its own message, since the file itself is not at fault.
    if ((rc & 0xff) == SQLITE_BUSY)
        throw PrefStoreError(
            fmt::format("the save file '{}' is in use by another copy of the game", file));
    throw PrefStoreError(fmt::format("the save file '{}' cannot be used: {}", file, why));
}

// For statements kept as long as the connection. The caller owns the result and must finalize it
// before closing.
sqlite3_stmt* Prepare(sqlite3* db, const char* sql, const std::string& file) {
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc == SQLITE_OK) return stmt;
    const std::string why = sqlite3_errmsg(db);
    // A database whose prefs table has another shape is someone else's file.
    if (IsDamageCode(rc) || (rc & 0xff) == SQLITE_ERROR)
        throw DamagedFile(fmt::format("unexpected layout ({})", why));
    throw PrefStoreError(fmt::format("the save file '{}' cannot be used: {}", file, why));
}

// Creates the folder and proves that a file can be made in it.
void PrepareFolder(const std::string& dir) {
    std::error_code ec;
    if (fs::exists(dir, ec) && !fs::is_directory(dir, ec))
        throw PrefStoreError(fmt::format("the data folder '{}' is not a folder", dir));
    fs::create_directories(dir, ec);
    if (ec)
        throw PrefStoreError(
            fmt::format("cannot create the data folder '{}': {}", dir, ec.message()));
    const std::string probe = (fs::path(dir) / ".prefs-write-test").string();
    std::FILE* f = std::fopen(probe.c_str(), "wb");
    // The byte may only reach the disk when the buffer is flushed, so a full disk can show up at
    // fclose rather than at fputc.
    if (!f || std::fputc('1', f) == EOF || std::fclose(f) != 0) {
        const std::string why = std::strerror(errno);
        throw PrefStoreError(fmt::format("the data folder '{}' cannot be written: {}", dir, why));
    }
    fs::remove(probe, ec);
}

}  // namespace

// A damaged file is moved aside and the open tried once more; damage in the fresh file becomes a
// PrefStoreError. The destructor does not run when a constructor throws, so each failing path
// calls Close itself.
SqlitePrefStore::SqlitePrefStore(const std::string& dataDir)
    : m_dir(dataDir), m_path((fs::path(dataDir) / kFileName).string()) {
    // Comes before the first SQLite call, because the heap cannot be exchanged afterwards.
    SqliteMemory::Install();
    PrepareFolder(m_dir);
    try {
        Open();
    } catch (const DamagedFile& e) {
        // Releases the file before it is renamed and drops the rows already loaded from it.
        Close();
        MoveAside(e.what());
        try {
            Open();
        } catch (const DamagedFile& again) {
            Close();
            throw PrefStoreError(
                fmt::format("the save file '{}' cannot be created: {}", m_path, again.what()));
        } catch (...) {
            Close();
            throw;
        }
    } catch (...) {
        Close();
        throw;
    }
}

// The threads go first because they use members of this object. An open group is rolled back here,
// while the overridden hooks can still be reached; the base destructor would be too late.
SqlitePrefStore::~SqlitePrefStore() {
    WaitForBackup();
    StopCheckpointThread();
    if (inTransaction()) EndTransaction(false);
    if (m_db) {
        // Leaves the log for the next open rather than wait for another connection's lock.
        sqlite3_busy_timeout(m_db, 0);
        // The result is ignored: commits left in the log are picked up by the next open.
        sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
    Close();
}

void SqlitePrefStore::Open() {
    // NOMUTEX leaves out SQLite's own locking, so this connection must not be used by two threads
    // at once.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(m_path.c_str(), &m_db, flags, SqliteSaveVfs::Name());
    if (rc != SQLITE_OK) {
        // The handle is null when SQLite could not allocate it; otherwise it exists even after a
        // failure and Close must release it.
        const std::string why = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        throw PrefStoreError(fmt::format("cannot open the save file '{}': {}", m_path, why));
    }
    // SQLite falls back to a read-only connection for a write-protected file, so a successful open
    // does not prove that saving works.
    if (sqlite3_db_readonly(m_db, "main") == 1)
        throw PrefStoreError(fmt::format("the save file '{}' cannot be written", m_path));
    // Closing must never fold a damaged log into the file we are about to keep aside;
    // the destructor checkpoints explicitly instead.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(m_db, 2000);

    // Comes before the settings and the table creation below, so they are not applied to a file
    // that fails the check.
    const std::string check = QueryText(m_db, "PRAGMA quick_check", m_path);
    if (check != "ok") throw DamagedFile("integrity check: " + check);
    // Small pages keep each commit's log frame small; only a new file takes the setting.
    QueryText(m_db, "PRAGMA page_size=1024", m_path);
    const std::string mode = QueryText(m_db, "PRAGMA journal_mode=WAL", m_path);
    if (mode != "wal")
        EngineLog::Warning(
            fmt::format("preference store '{}': journal mode is '{}', not wal", m_path, mode));
    // With WAL this spares a sync at each commit: a power cut may drop the latest commits but
    // leaves the file consistent.
    QueryText(m_db, "PRAGMA synchronous=NORMAL", m_path);
    // A commit that finds the log grown to this many frames checkpoints it, even if no checkpoint
    // thread runs.
    sqlite3_wal_autocheckpoint(m_db, kLogFramesBeforeCheckpoint);
    QueryText(m_db,
              "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT "
              "NULL) WITHOUT ROWID",
              m_path);

    // Preparing also tests the table's shape: an existing prefs table without a value column fails
    // here and counts as damage.
    m_upsert = Prepare(m_db,
                       "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO "
                       "UPDATE SET value = excluded.value",
                       m_path);
    m_delete = Prepare(m_db, "DELETE FROM prefs WHERE key = ?1", m_path);
    // IMMEDIATE takes the write lock at once, so a conflict shows up in OnBegin, before the group
    // has changed anything.
    m_begin = Prepare(m_db, "BEGIN IMMEDIATE", m_path);
    m_commit = Prepare(m_db, "COMMIT", m_path);
    m_rollback = Prepare(m_db, "ROLLBACK", m_path);

    sqlite3_stmt* all = Prepare(m_db, "SELECT key, value FROM prefs", m_path);
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        // The length is asked for after the text, as SQLite requires, and keeps a value with a
        // zero byte inside whole.
        const int kn = sqlite3_column_bytes(all, 0);
        const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(all, 1));
        const int vn = sqlite3_column_bytes(all, 1);
        if (k && v) m_mirror.SetString(std::string(k, size_t(kn)), std::string(v, size_t(vn)));
    }
    sqlite3_finalize(all);
    // The loop also ends on an error; without this test a half-read save would pass for a complete
    // one.
    if (rc != SQLITE_DONE) {
        const std::string why = sqlite3_errmsg(m_db);
        if (IsDamageCode(rc)) throw DamagedFile("reading: " + why);
        throw PrefStoreError(fmt::format("cannot read the save file '{}': {}", m_path, why));
    }
}

// Works after a partial Open as well, since finalizing a null statement does nothing. The mirror
// is emptied so that a second Open starts without old rows.
void SqlitePrefStore::Close() {
    for (sqlite3_stmt** s : {&m_upsert, &m_delete, &m_begin, &m_commit, &m_rollback}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_mirror = MemoryPrefStore();
}

void SqlitePrefStore::MoveAside(const std::string& reason) {
    const long stamp = long(std::time(nullptr));
    std::string aside = fmt::format("{}.damaged-{}", m_path, stamp);
    std::error_code ec;
    // A second damaged file within the same second gets the ending .2, the next .3, so an earlier
    // copy is not overwritten.
    for (int n = 2; fs::exists(aside, ec); ++n)
        aside = fmt::format("{}.damaged-{}.{}", m_path, stamp, n);
    // The log and index travel with the file so the copy opens as it was.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string from = m_path + suffix;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, aside + suffix, ec);
        // Gives up instead of starting a fresh save beside pieces that could not be moved.
        if (ec)
            throw PrefStoreError(
                fmt::format("the save file '{}' is damaged ({}) and cannot be moved "
                            "aside to '{}': {}",
                            m_path, reason, aside + suffix, ec.message()));
    }
    m_damagedCopy = aside;
    EngineLog::Warning(
        fmt::format("preference store '{}' is damaged ({}); kept as '{}', starting a fresh one",
                    m_path, reason, aside));
}

// Looks at the system error as well, because a full disk can surface as a plain SQLite I/O error
// with ENOSPC behind it.
WriteFault SqlitePrefStore::Classify(int rc) const {
    const int err = sqlite3_system_errno(m_db);
    if ((rc & 0xff) == SQLITE_FULL || err == ENOSPC || err == EDQUOT) return WriteFault::NoSpace;
    if ((rc & 0xff) == SQLITE_READONLY || err == EROFS || err == EACCES || err == EPERM)
        return WriteFault::ReadOnly;
    return WriteFault::IoError;
}

bool SqlitePrefStore::Step(sqlite3_stmt* stmt, const char* what) {
    const int rc = sqlite3_step(stmt);
    // Reset on failure too: the statement is reused, and one left unfinished could hold its lock.
    sqlite3_reset(stmt);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    Refuse(Classify(rc), fmt::format("'{}': {} failed: {}", m_path, what, sqlite3_errstr(rc)));
    return false;
}

void SqlitePrefStore::RollbackFile() {
    // Some errors, a full disk among them, can make SQLite end the transaction itself, and a
    // ROLLBACK would then fail.
    if (sqlite3_get_autocommit(m_db)) return;  // SQLite rolled back by itself
    const int rc = sqlite3_step(m_rollback);
    sqlite3_reset(m_rollback);
    if (rc != SQLITE_DONE)
        EngineLog::Error(
            fmt::format("preference store '{}': rollback failed: {}", m_path, sqlite3_errstr(rc)));
}

std::optional<std::string> SqlitePrefStore::Find(const std::string& key) const {
    return m_mirror.Find(key);
}

bool SqlitePrefStore::Holds(const std::string& key, std::string_view value) const {
    return m_mirror.Holds(key, value);
}

std::vector<std::string> SqlitePrefStore::AllKeys() const {
    return m_mirror.AllKeys();
}

// Outside a group the statement commits by itself, so success means the change is in the file
// before the mirror follows.
bool SqlitePrefStore::Write(const std::string& key, const std::string& value) {
    // SQLITE_STATIC makes no copy. The strings outlive the step, and the next call binds new ones
    // before stepping again.
    sqlite3_bind_text(m_upsert, 1, key.data(), int(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(m_upsert, 2, value.data(), int(value.size()), SQLITE_STATIC);
    if (!Step(m_upsert, "save")) return false;
    m_mirror.SetString(key, value);
    return true;
}

bool SqlitePrefStore::Erase(const std::string& key) {
    sqlite3_bind_text(m_delete, 1, key.data(), int(key.size()), SQLITE_STATIC);
    if (!Step(m_delete, "delete")) return false;
    m_mirror.DeleteKey(key);
    return true;
}

// The mirror's group opens only once the file's has, so the two stay paired; after a failure here
// the base class calls neither OnCommit nor OnRollback.
bool SqlitePrefStore::OnBegin() {
    if (!Step(m_begin, "begin")) return false;
    m_mirror.BeginTransaction();
    return true;
}

bool SqlitePrefStore::OnCommit() {
    if (Step(m_commit, "commit")) {
        m_mirror.EndTransaction(true);
        return true;
    }
    // A failed commit can leave the transaction open, which would make the next BEGIN fail.
    RollbackFile();
    m_mirror.EndTransaction(false);
    return false;
}

void SqlitePrefStore::OnRollback() {
    RollbackFile();
    m_mirror.EndTransaction(false);
}

// Caps the file's growth. SQLite does not go below the present size; a write that needs more pages
// fails with SQLITE_FULL, which Classify reports as NoSpace.
void SqlitePrefStore::LimitPages(int pages) {
    sqlite3_stmt* stmt =
        Prepare(m_db, fmt::format("PRAGMA max_page_count={}", std::max(pages, 1)).c_str(), m_path);
    sqlite3_step(stmt);
    sqlite3_finalize(stmt);
}

int SqlitePrefStore::pageCount() const {
    sqlite3_stmt* stmt = nullptr;
    int n = 0;
    if (sqlite3_prepare_v2(m_db, "PRAGMA page_count", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        n = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return n;
}

// Steps commit by themselves, so nothing is written here; the call only logs what the threads left
// behind.
void SqlitePrefStore::Flush() {
    ReportCheckpointTrouble();
}

void SqlitePrefStore::Checkpoint() {
    ReportCheckpointTrouble();
    const WalCheckpointer::Result r = WalCheckpointer::Passive(m_db, m_path);
    if (!r.error.empty()) EngineLog::Warning(r.error);
}

void SqlitePrefStore::Backup(const std::string& reason) {
    // Lets one copy run at a time. Assigning to a std::thread that is still joinable would end the
    // program.
    WaitForBackup();
    // The thread reads through a connection of its own: the game's is not shared.
    m_backupDone = false;
    m_backupThread = std::thread([this, reason] {
        m_backupResult = SaveBackup::TakeOfFile(m_path, m_dir, reason);
        // Set last, so ReportCheckpointTrouble joins only when the result is complete.
        m_backupDone = true;
    });
}

// Without a thread to join it returns the previous result again, and does not log it a second
// time.
SaveBackup::Result SqlitePrefStore::WaitForBackup() {
    if (!m_backupThread.joinable()) return m_lastBackup;
    m_backupThread.join();
    m_lastBackup = std::move(m_backupResult);
    m_backupResult = {};
    ReportBackup(m_lastBackup);
    return m_lastBackup;
}

std::string SqlitePrefStore::KeepCopy(const std::string& dest) {
    return SaveBackup::CopyTo(m_db, dest);
}

void SqlitePrefStore::ReportBackup(const SaveBackup::Result& r) {
    if (r.ok())
        EngineLog::Info(fmt::format("preference store '{}': backed up to '{}'", m_path, r.file));
    else
        EngineLog::Warning(
            fmt::format("preference store '{}': backup skipped: {}", m_path, r.error));
}

void SqlitePrefStore::ReportCheckpointTrouble() {
    // A finished copy joins at once; one still running is never waited for here.
    if (m_backupThread.joinable() && m_backupDone.load()) WaitForBackup();
    std::string trouble;
    {
        std::lock_guard lock(m_mutex);
        // Swapped out under the lock and logged after it, so each message appears once and the
        // thread is not held up by logging.
        trouble.swap(m_checkpointTrouble);
    }
    if (!trouble.empty()) EngineLog::Warning(trouble);
}

void SqlitePrefStore::StartCheckpointThread(double intervalSeconds) {
    // Calling this again replaces the running thread, for instance to change the interval.
    StopCheckpointThread();
    {
        std::lock_guard lock(m_mutex);
        m_stop = false;
    }
    m_checkpointer = std::thread([this, intervalSeconds] { CheckpointLoop(intervalSeconds); });
}

void SqlitePrefStore::StopCheckpointThread() {
    if (!m_checkpointer.joinable()) return;
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex, so the loop cannot miss the wake-up between testing the flag and
        // going to sleep.
        m_stop = true;
    }
    m_wake.notify_all();
    m_checkpointer.join();
}

void SqlitePrefStore::CheckpointLoop(double intervalSeconds) {
    std::optional<WalCheckpointer> checkpointer;
    std::string trouble;
    try {
        checkpointer.emplace(m_path);
    } catch (const PrefStoreError& e) {
        // An exception leaving the thread would end the program, so the message is kept for the
        // next report and the thread finishes; the store goes on without it.
        trouble = e.what();
    }
    std::unique_lock lock(m_mutex);
    if (!checkpointer) {
        m_checkpointTrouble = trouble;
        return;
    }
    const auto interval = std::chrono::duration<double>(intervalSeconds);
    // False means the interval ran out, true that a stop was asked for. The first checkpoint thus
    // comes one interval after the start, and a stop set during a run is seen at once.
    while (!m_wake.wait_for(lock, interval, [this] { return m_stop; })) {
        // Unlocked during the disk work, so reporting does not wait for a checkpoint.
        lock.unlock();
        const WalCheckpointer::Result r = checkpointer->RunOnce();
        lock.lock();
        // Keeps only the newest message if several runs fail between two reports.
        if (!r.error.empty()) m_checkpointTrouble = r.error;
    }
}

}  // namespace eng
