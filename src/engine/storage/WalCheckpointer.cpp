#include "engine/storage/WalCheckpointer.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/storage/IPrefStore.h"
#include "engine/storage/SqliteSaveVfs.h"

namespace eng {

WalCheckpointer::WalCheckpointer(const std::string& path) : m_path(path) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &m_db, flags, SqliteSaveVfs::Name());
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // A new connection learns the file is in WAL mode by reading it; until then it would
    // take every checkpoint for a no-op.
    if (rc == SQLITE_OK) rc = sqlite3_exec(m_db, "PRAGMA journal_mode", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const std::string why = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw PrefStoreError(
            fmt::format("cannot open the save file '{}' for checkpoints: {}", path, why));
    }
}

WalCheckpointer::~WalCheckpointer() {
    sqlite3_close_v2(m_db);
}

WalCheckpointer::Result WalCheckpointer::Passive(sqlite3* db, const std::string& path) {
    Result r;
    const int rc =
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &r.logFrames, &r.copied);
    // Busy only means another checkpoint is running; the next round catches up.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        r.error =
            fmt::format("preference store '{}': checkpoint failed: {}", path, sqlite3_errstr(rc));
    return r;
}

}  // namespace eng
