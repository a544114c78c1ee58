#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveBackup.h"
#include "engine/storage/SqlitePrefStore.h"
#include "support/TempFolder.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> BackupNames(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // With an error code, a missing folder gives an empty range instead of an exception, so a save
    // without backups yields an empty list.
    for (const auto& e : fs::directory_iterator(fs::path(dir) / SaveBackup::kFolder, ec))
        names.push_back(e.path().filename().string());
    // Directory order is unspecified. The zero-padded numbers make name order the same as numeric
    // order.
    std::sort(names.begin(), names.end());
    return names;
}

// The value of `key` in a copy, read with plain SQLite as any tool would.
std::string ValueInCopy(const std::string& file, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::string v = sqlite3_step(st) == SQLITE_ROW
                        ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                        : "";
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
}

bool LogMentions(const std::string& word) {
    for (const auto& line : EngineLog::Recent())
        if (line.find(word) != std::string::npos) return true;
    return false;
}

struct BackupFixture : ::testing::Test {
    ScopedContext ctx;
    testutil::TempFolder dir;
    // Recent lines are shared by the whole process, so a line from an earlier test could otherwise
    // satisfy LogMentions.
    void SetUp() override { EngineLog::ClearRecent(); }
};

TEST_F(BackupFixture, BackgroundCopiesHoldTheSaveAndOnlyTheNewestFiveStay) {
    SqlitePrefStore store(dir.str());
    for (int i = 1; i <= 7; ++i) {
        store.SetString("coins", std::to_string(i * 100));
        store.Backup("offline");
        // Waiting in every round lets one copy finish before the value changes again, so the seven
        // copies get the numbers 1 to 7 and pruning leaves 3 to 7.
        const SaveBackup::Result r = store.WaitForBackup();
        ASSERT_TRUE(r.ok()) << r.error;
        // Each copy is what the save held when it was asked for, uncommitted log included.
        EXPECT_EQ(ValueInCopy(r.file, "coins"), std::to_string(i * 100));
    }
    EXPECT_EQ(
        BackupNames(dir.str()),
        (std::vector<std::string>{"backup-000003-offline.sqlite", "backup-000004-offline.sqlite",
                                  "backup-000005-offline.sqlite", "backup-000006-offline.sqlite",
                                  "backup-000007-offline.sqlite"}));
    EXPECT_TRUE(LogMentions("backed up to"));
}

TEST_F(BackupFixture, NoRoomForTheCopySkipsItWithALogLineAndTheSaveCarriesOn) {
    // A file where the backup folder should be stands for a folder that cannot take a copy.
    testutil::TempFolder::Write(dir / SaveBackup::kFolder, "in the way");
    SqlitePrefStore store(dir.str());
    store.Backup("offline");
    EXPECT_FALSE(store.WaitForBackup().ok());
    EXPECT_TRUE(LogMentions("backup skipped"));
    store.SetString("coins", "5");
    // A skipped backup does not count as a failed write of the save itself.
    EXPECT_EQ(store.failedWrites(), 0);
    EXPECT_EQ(store.GetString("coins"), "5");
}

TEST_F(BackupFixture, AnOutcomeCollectedByAFlushIsStillTheOneWaitedFor) {
    testutil::TempFolder::Write(dir / SaveBackup::kFolder, "in the way");
    SqlitePrefStore store(dir.str());
    store.Backup("offline");
    // A frame's flush collects the finished copy first, as happens in play.
    // The copy runs on the writer's thread: bounded so a copy that never ends fails here.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!LogMentions("backup skipped")) {
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the copy never finished";
        std::this_thread::yield();
        store.Flush();
    }
    EXPECT_FALSE(store.WaitForBackup().ok());
}

TEST_F(BackupFixture, AFailedCopyRemovesNoOlderCopy) {
    SqlitePrefStore store(dir.str());
    // Fills the folder to its limit, so a successful sixth copy would push out the oldest one.
    for (int i = 0; i < SaveBackup::kKeep; ++i) {
        store.Backup("offline");
        ASSERT_TRUE(store.WaitForBackup().ok());
    }
    const auto before = BackupNames(dir.str());
    // A folder in the place of the next copy's temporary file makes that copy fail.
    fs::create_directories(fs::path(dir.str()) / SaveBackup::kFolder /
                           "backup-000006-import.sqlite.partial" / "x");
    store.Backup("import");
    EXPECT_FALSE(store.WaitForBackup().ok());
    auto after = BackupNames(dir.str());
    // The blocking folder sits among the backups and is listed with them, so it is taken out
    // before the comparison.
    std::erase(after, "backup-000006-import.sqlite.partial");
    EXPECT_EQ(after, before);
}

}  // namespace
