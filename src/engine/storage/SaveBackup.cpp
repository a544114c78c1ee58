/*
 * Writes numbered copies of an open SQLite database and prunes old ones. TakeOfFile opens its own
 * connection and hands it to Take, which picks the next number from the files present, has CopyTo
 * write the copy, and deletes surplus ones only after that succeeded. SQLite failures travel back
 * as text in the result.
 */
#include "engine/storage/SaveBackup.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "engine/storage/SqliteSaveVfs.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

// The number of a copy named backup-<number>-...; -1 for any other file.
long CopyNumber(const fs::path& file) {
    const std::string name = file.filename().string();
    if (name.rfind("backup-", 0) != 0 || file.extension() != ".sqlite") return -1;
    size_t end = 7;
    while (end < name.size() && name[end] >= '0' && name[end] <= '9') ++end;
    // In "backup-000012-import.sqlite" the digits run from 7 to 13 and give 12. A name without
    // digits, or without a dash after them, is not counted as a copy.
    if (end == 7 || end >= name.size() || name[end] != '-') return -1;
    return std::stol(name.substr(7, end - 7));
}

// The reason becomes part of a file name, so separators, dots and spaces turn into underscores:
// "before import" gives "before_import".
std::string SafeReason(const std::string& reason) {
    std::string out;
    for (char c : reason)
        out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-') ? c : '_';
    return out.empty() ? "copy" : out;
}

}  // namespace

std::string SaveBackup::CopyTo(sqlite3* source, const std::string& dest) {
    const std::string temp = dest + ".partial";
    std::error_code ec;
    // A leftover from an interrupted run would otherwise be opened as an existing database.
    fs::remove(temp, ec);
    sqlite3* out = nullptr;
    int rc =
        sqlite3_open_v2(temp.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string error;
    // The copy is written under a temporary name and renamed when whole, and the save itself
    // is never touched: the copy needs no journal of its own and waits for no disk flush.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(out, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr,
                          nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* b = sqlite3_backup_init(out, "main", source, "main");
        if (b) {
            // Copies all pages in one call, and success is SQLITE_DONE, not SQLITE_OK. A busy or
            // locked source is not retried but ends as an error. After DONE the code held by the
            // destination decides, so an error recorded there while finishing still counts.
            rc = sqlite3_backup_step(b, -1);
            sqlite3_backup_finish(b);
            if (rc == SQLITE_DONE) rc = sqlite3_errcode(out);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        } else {
            rc = sqlite3_errcode(out);
        }
        if (rc != SQLITE_OK) error = sqlite3_errstr(rc);
    } else {
        error = out ? sqlite3_errmsg(out) : sqlite3_errstr(rc);
    }
    // The copy keeps a rollback journal of its own: one file, readable by any SQLite tool.
    if (error.empty() &&
        sqlite3_exec(out, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
        error = sqlite3_errmsg(out);
    // Closed before the rename, so the file gets its final name only when SQLite is done with it.
    // A close error is reported only if nothing failed earlier.
    if (sqlite3_close(out) != SQLITE_OK && error.empty()) error = "closing the copy failed";
    if (error.empty()) {
        fs::rename(temp, dest, ec);
        if (ec) error = ec.message();
    }
    if (!error.empty()) {
        fs::remove(temp, ec);
        fs::remove(temp + "-journal", ec);
        return fmt::format("copying the save to '{}' failed: {}", dest, error);
    }
    return {};
}

SaveBackup::Result SaveBackup::Take(sqlite3* source, const std::string& dataDir,
                                    const std::string& reason) {
    Result r;
    const fs::path folder = fs::path(dataDir) / kFolder;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        r.error = fmt::format("cannot make the backup folder '{}': {}", folder.string(),
                              ec ? ec.message() : "a file of that name is in the way");
        return r;
    }
    std::vector<std::pair<long, fs::path>> copies;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (long n = CopyNumber(e.path()); n >= 0) copies.emplace_back(n, e.path());
    std::sort(copies.begin(), copies.end());
    // One above the highest number present, so gaps are not refilled: with copies 3 to 7 the next
    // is 8. Sorting by number rather than name keeps the order right past six digits.
    const long next = copies.empty() ? 1 : copies.back().first + 1;
    const fs::path file = folder / fmt::format("backup-{:06}-{}.sqlite", next, SafeReason(reason));
    r.error = CopyTo(source, file.string());
    if (!r.ok()) return r;
    r.file = file.string();
    copies.emplace_back(next, file);
    // Removes from the oldest end: with 6 copies and kKeep 5 only index 0 goes. Adding kKeep to i,
    // rather than subtracting it from the size, avoids unsigned wraparound when there are fewer
    // copies.
    for (size_t i = 0; i + kKeep < copies.size(); ++i) fs::remove(copies[i].second, ec);
    return r;
}

SaveBackup::Result SaveBackup::TakeOfFile(const std::string& savePath, const std::string& dataDir,
                                          const std::string& reason) {
    sqlite3* db = nullptr;
    // Without the create flag, a missing save is an error instead of a new empty database.
    const int rc = sqlite3_open_v2(
        savePath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, SqliteSaveVfs::Name());
    Result r;
    if (rc != SQLITE_OK) {
        r.error = fmt::format("cannot open the save '{}' to copy it: {}", savePath,
                              db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    } else {
        // Closing the last connection to a write-ahead-log database normally folds the log into
        // the file; this keeps the backup connection from doing so.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        r = Take(db, dataDir, reason);
    }
    // A failed open can still leave a handle that needs closing, and a null one is ignored.
    sqlite3_close_v2(db);
    return r;
}

}  // namespace eng
