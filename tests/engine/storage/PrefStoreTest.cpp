/*
 * Runs the preference stores through their common contract and then the SQLite store through what
 * only a file can show: commits seen by other connections, a killed process, log checkpoints,
 * damaged files, unusable folders and a file that cannot grow. The shared tests take a factory as
 * parameter, so the memory and SQLite stores answer the same expectations. File tests write
 * through one store and mostly judge the result through a second one opened on the same folder,
 * because the writer's own answers would not prove what reached the disk. Two tests fork and end
 * the child abruptly, leaving the parent to inspect what remains.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/storage/MemoryPrefStore.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/PrefTransaction.h"
#include "engine/storage/SqlitePrefStore.h"
#include "engine/storage/WalCheckpointer.h"
#include "support/TempFolder.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Matches a plain substring in any recent log line. The fixture clears the recent lines before
// each test, so a hit comes from the running test and not from an earlier one.
bool LogMentions(const std::string& word) {
    for (const auto& line : EngineLog::Recent())
        if (line.find(word) != std::string::npos) return true;
    return false;
}

// Member order matters: the path is built from the folder, so the folder must be declared before
// it, and the context comes first so that it outlives both.
struct StoreFixture : ::testing::Test {
    ScopedContext ctx;
    testutil::TempFolder dir;
    std::string file = dir / SqlitePrefStore::kFileName;
    void SetUp() override { EngineLog::ClearRecent(); }
};

// Both stores must behave the same; the file store is also reopened to prove it kept
// what it was told.
struct StoreKind {
    const char* name;
    // Opens a store on the given folder; calling it twice with one folder is how a test reopens a
    // persistent store.
    std::function<std::unique_ptr<IPrefStore>(const std::string& dir)> open;
    // True when a second open on the same folder must find the earlier values; the reopening
    // checks are skipped otherwise.
    bool persistent;
};

struct EveryStore : StoreFixture, ::testing::WithParamInterface<StoreKind> {};

TEST_P(EveryStore, RoundTripsTextsAndKeys) {
    // The explicit length keeps all three bytes. Built from the literal alone, the string would
    // end at the zero byte and be just "a", and the test would no longer cover embedded zeros.
    const std::string nul("a\0b", 3);
    auto store = GetParam().open(dir.str());
    EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_FALSE(store->HasKey("missing"));
    store->SetString("UserLanguageSet", "cn");
    store->SetString("GameRateShow", "1");
    store->SetString("unicode", "金币 ✓ Ünïcødé");
    store->SetString("empty", "");
    store->SetString(nul, nul);
    store->SetString("GameRateShow", "0");  // overwrite
    store->SetString("gone", "x");
    store->DeleteKey("gone");
    store->DeleteKey("never-there");
    // Takes the store as const and only reads, so the same expectations can run on the live store
    // and again on a reopened one.
    auto check = [&](const IPrefStore& s) {
        EXPECT_EQ(s.GetString("UserLanguageSet"), "cn");
        EXPECT_EQ(s.GetString("GameRateShow"), "0");
        EXPECT_EQ(s.GetString("unicode"), "金币 ✓ Ünïcødé");
        EXPECT_TRUE(s.HasKey("empty"));
        // A key holding an empty text is present, so the default "d" must not replace it; only a
        // missing key yields the default.
        EXPECT_EQ(s.GetString("empty", "d"), "");
        EXPECT_EQ(s.GetString(nul), nul);
        EXPECT_FALSE(s.HasKey("gone"));
        // Keys come back once each in byte order, capitals before small letters: G, U, a, e, u.
        // The overwritten key is listed once and the deleted one not at all.
        EXPECT_EQ(s.AllKeys(), (std::vector<std::string>{"GameRateShow", "UserLanguageSet", nul,
                                                         "empty", "unicode"}));
    };
    check(*store);
    if (GetParam().persistent) {
        // Closing first makes the reopened store depend on the file alone, with no earlier
        // connection still holding it.
        store.reset();
        check(*GetParam().open(dir.str()));
    }
}

TEST_P(EveryStore, FailedScopeRestoresEveryValueItTouched) {
    auto store = GetParam().open(dir.str());
    store->SetString("a", "1");
    store->SetString("b", "2");
    try {
        PrefTransaction outer(*store);
        store->SetString("a", "10");
        // The second write to the same key is the trap here: undoing must lead back to "1", the
        // value before the group, and not to "10".
        store->SetString("a", "11");
        store->DeleteKey("b");
        {
            PrefTransaction inner(*store);  // joins the outer group
            store->SetString("c", "3");
        }
        // Leaves the outer scope by an exception, which undoes the group. The inner scope has
        // already ended normally by then, yet its "c" must go too, since it was only part of the
        // outer group.
        throw std::runtime_error("step failed half way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(store->inTransaction());
    EXPECT_EQ(store->GetString("a"), "1");
    EXPECT_EQ(store->GetString("b"), "2");
    EXPECT_FALSE(store->HasKey("c"));
    {
        // No explicit commit is needed: a scope left normally lands its values when it ends.
        PrefTransaction ok(*store);
        store->SetString("a", "20");
        store->SetString("c", "30");
    }
    // The new store is opened before the assignment destroys the old one, so two connections to
    // the file exist for a moment.
    if (GetParam().persistent) store = GetParam().open(dir.str());
    EXPECT_EQ(store->GetString("a"), "20");
    EXPECT_EQ(store->GetString("b"), "2");
    EXPECT_EQ(store->GetString("c"), "30");
}

// The comparison covers the whole value: a shorter "250" and a longer "25000" both fail against
// "2500", and a missing key does not count as holding an empty text. Inside a group it sees the
// group's own writes, and after a rollback the restored ones.
TEST_P(EveryStore, HoldsIsExactlyTheValueKept) {
    auto store = GetParam().open(dir.str());
    store->SetString("coin", "2500");
    store->SetString("empty", "");
    EXPECT_TRUE(store->Holds("coin", "2500"));
    EXPECT_FALSE(store->Holds("coin", "250"));
    EXPECT_FALSE(store->Holds("coin", "25000"));
    EXPECT_TRUE(store->Holds("empty", ""));
    EXPECT_FALSE(store->Holds("missing", ""));
    try {
        PrefTransaction group(*store);
        store->SetString("coin", "0");
        EXPECT_TRUE(store->Holds("coin", "0"));
        throw std::runtime_error("step failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(store->Holds("coin", "2500"));
    store->DeleteKey("coin");
    EXPECT_FALSE(store->Holds("coin", "2500"));
}

// The memory factory ignores the folder, so each of its opens starts empty. The last function
// turns the kind's name into the test name suffix, which is why the names are plain letters.
INSTANTIATE_TEST_SUITE_P(
    Stores, EveryStore,
    ::testing::Values(
        StoreKind{"Memory", [](const std::string&) { return std::make_unique<MemoryPrefStore>(); },
                  false},
        StoreKind{"Sqlite",
                  [](const std::string& d) { return std::make_unique<SqlitePrefStore>(d); }, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(StoreFixture, ScopeLandsInTheFileWholeAtItsEnd) {
    SqlitePrefStore store(dir.str());
    {
        PrefTransaction group(store);
        store.SetString("level", "6");
        store.SetString("wave", "1");
        // Another reader of the file sees nothing of the open group.
        SqlitePrefStore peek(dir.str());
        EXPECT_FALSE(peek.HasKey("level"));
        EXPECT_FALSE(peek.HasKey("wave"));
    }
    // The writing store is still open here, so the values are visible through the group's commit
    // and not through a close.
    SqlitePrefStore after(dir.str());
    EXPECT_EQ(after.GetString("level"), "6");
    EXPECT_EQ(after.GetString("wave"), "1");
}

TEST_F(StoreFixture, EverySetOutsideAScopeIsInTheFileAtOnce) {
    SqlitePrefStore store(dir.str());
    store.SetString("coin", "2000");
    SqlitePrefStore other(dir.str());  // the store is still open: nothing was closed or flushed
    EXPECT_EQ(other.GetString("coin"), "2000");
}

// The game is killed mid-step: what was committed is there, the open group is not.
TEST_F(StoreFixture, AKilledRunKeepsEveryCommitAndNoHalfGroup) {
    // The child opens its own store after the fork, because a SQLite connection must not be
    // carried across one.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SqlitePrefStore store(dir.str());
        store.SetString("coin", "2500");
        {
            PrefTransaction group(store);
            store.SetString("coin", "0");
            store.SetString("grid0", "7");
            ::_exit(0);  // no destructor, no checkpoint, no close
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // False if a signal ended the child, so a crash in there is not mistaken for the intended
    // abrupt exit.
    ASSERT_TRUE(WIFEXITED(status));
    SqlitePrefStore after(dir.str());
    EXPECT_EQ(after.GetString("coin"), "2500");
    EXPECT_FALSE(after.HasKey("grid0"));
}

// Only the log holds the commits of a killed run; rebuilding its index from the log alone
// checks every frame as written, so a frame's header and page must land whole and in place.
TEST_F(StoreFixture, AKilledRunsLogAloneRebuildsEveryCommit) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SqlitePrefStore store(dir.str());
        // Values run from 0 to 240 letters plus the number, so the commits differ in size. Thirty
        // keys are rewritten ten times each.
        for (int i = 0; i < 300; ++i)
            store.SetString("k" + std::to_string(i % 30),
                            std::string(size_t(i % 7) * 40, 'v') + std::to_string(i));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Each commit adds at least one frame, a 1024-byte page with a 24-byte header, so 300 commits
    // need 314,400 bytes. The log's own file header puts the size above that, which shows nothing
    // was folded away.
    ASSERT_GT(fs::file_size(file + "-wal"), 300u * (1024u + 24u));
    // Without the index file, the next open has to rebuild it by reading the log from its start.
    fs::remove(file + "-shm");
    SqlitePrefStore after(dir.str());
    // The last thirty writes hold the final value of each key once: 270 went to k0 and 299 to k29.
    // For 275 the key is k5 and the value is 80 letters followed by "275".
    for (int i = 270; i < 300; ++i)
        EXPECT_EQ(after.GetString("k" + std::to_string(i % 30)),
                  std::string(size_t(i % 7) * 40, 'v') + std::to_string(i));
}

TEST_F(StoreFixture, WritesUnderTheLogLimitNeverCheckpointOnTheirOwn) {
    SqlitePrefStore store(dir.str());
    // More commits than SQLite's usual automatic threshold of 1000 log pages, fewer than ours.
    static_assert(SqlitePrefStore::kLogFramesBeforeCheckpoint > 1100);
    for (int i = 0; i < 1100; ++i) store.SetString("k" + std::to_string(i % 50), std::to_string(i));
    const auto fileBefore = fs::file_size(file);
    // Over 1000 frames still in the log means no automatic checkpoint has started it afresh.
    EXPECT_GT(fs::file_size(file + "-wal"), 1000u * (1024u + 24u));  // frames of 1 KiB pages
    store.Checkpoint();
    EXPECT_GT(fs::file_size(file), fileBefore);
    SqlitePrefStore reopened(dir.str());
    // The last index that leaves 49 when divided by 50 is 1099, so that is the final value of k49.
    EXPECT_EQ(reopened.GetString("k49"), "1099");
}

// Writes faster than the background checkpoints (each finds new frames behind the last
// one, so the log is never wholly folded in): the log still stops growing.
TEST_F(StoreFixture, TheLogStaysBoundedWhenWritesOutrunTheCheckpoints) {
    SqlitePrefStore store(dir.str());
    store.StartCheckpointThread(0.001);
    const int commits = 3 * SqlitePrefStore::kLogFramesBeforeCheckpoint;
    for (int i = 0; i < commits; ++i)
        store.SetString("k" + std::to_string(i % 50), std::to_string(i));
    // The file keeps the largest size the log had; unbounded, it would hold all three times
    // the limit. Past the limit the log starts afresh once no reader holds it, and the
    // checkpoint thread reading meanwhile can delay that by some frames on a slow run.
    EXPECT_LT(fs::file_size(file + "-wal"),
              uintmax_t(5 * SqlitePrefStore::kLogFramesBeforeCheckpoint / 2) * (1024u + 24u));
    store.StopCheckpointThread();
    const int last = commits - 1;
    EXPECT_EQ(SqlitePrefStore(dir.str()).GetString("k" + std::to_string(last % 50)),
              std::to_string(last));
}

TEST_F(StoreFixture, ASecondConnectionFoldsTheLogIntoTheFile) {
    SqlitePrefStore store(dir.str());
    for (int i = 0; i < 200; ++i) store.SetString("k" + std::to_string(i % 20), std::to_string(i));
    WalCheckpointer checkpointer(file);
    const auto before = fs::file_size(file);
    const WalCheckpointer::Result r = checkpointer.RunOnce();
    EXPECT_TRUE(r.error.empty()) << r.error;
    EXPECT_GE(r.logFrames, 200);
    // No other reader or open group holds the log back at this point, so one run can copy all of
    // its frames.
    EXPECT_EQ(r.copied, r.logFrames);
    EXPECT_GT(fs::file_size(file), before);
    store.SetString("k0", "after");  // the game writes on meanwhile
    EXPECT_EQ(SqlitePrefStore(dir.str()).GetString("k0"), "after");
    // The checkpointer refuses a missing file instead of creating an empty database in its place.
    EXPECT_THROW(WalCheckpointer(dir / "missing.sqlite"), PrefStoreError);
}

// The thread is in its long wait both when it is replaced and when the store closes, so each of
// these has to wake it.
TEST_F(StoreFixture, CheckpointThreadStopsPromptlyWithTheStore) {
    {
        SqlitePrefStore store(dir.str());
        store.StartCheckpointThread(3600.0);  // would hang the test if closing waited for it
        store.SetString("a", "1");
        store.StartCheckpointThread(3600.0);  // restarting replaces the thread
    }
    EXPECT_EQ(SqlitePrefStore(dir.str()).GetString("a"), "1");
}

// Ways a save file can be unusable; each is kept aside byte for byte.
struct Damage {
    const char* name;
    // Leaves an unusable save at the given path; it may create the file from nothing.
    std::function<void(const std::string& file)> make;
};

struct DamagedFile : StoreFixture, ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFile, IsKeptAsideAndAFreshStoreStarts) {
    GetParam().make(file);
    // Read after the damage is done, since the copy set aside must equal the damaged bytes.
    const std::string original = testutil::TempFolder::Read(file);
    // The log must move along with its database; left behind, it would lie beside the fresh file
    // under the name SQLite looks for.
    testutil::TempFolder::Write(file + "-wal", "log bytes");
    std::string aside;
    {
        SqlitePrefStore store(dir.str());
        aside = store.damagedCopy();
        ASSERT_FALSE(aside.empty());
        EXPECT_TRUE(store.AllKeys().empty());
        store.SetString("fresh", "yes");
    }
    // Searching backwards from position 0 can only match at the start, so this tests for the
    // prefix.
    EXPECT_EQ(aside.rfind(file + ".damaged-", 0), 0u) << aside;
    EXPECT_EQ(testutil::TempFolder::Read(aside), original);
    EXPECT_EQ(testutil::TempFolder::Read(aside + "-wal"), "log bytes");
    EXPECT_TRUE(LogMentions("damaged"));
    // The fresh file passes the same opening checks, so a second open sets nothing aside.
    SqlitePrefStore again(dir.str());
    EXPECT_TRUE(again.damagedCopy().empty());
    EXPECT_EQ(again.GetString("fresh"), "yes");
}

void CorruptPages(const std::string& file) {
    {
        // The store takes a folder, so the file name is cut off the path. The block closes the
        // store before the bytes are read, which lets SQLite fold the log into the main file.
        SqlitePrefStore store(file.substr(0, file.rfind('/')));
        for (int i = 0; i < 400; ++i)
            store.SetString("key" + std::to_string(i), std::string(200, 'v'));
    }
    std::string bytes = testutil::TempFolder::Read(file);
    // Keeps the loop below inside the buffer. The 400 values of 200 letters give about 80,000
    // bytes, well over the 12,288 needed.
    ASSERT_GT(bytes.size(), 3u * 4096u);
    // Overwrites bytes 4104 to 12287 and leaves the beginning whole. The file still looks like a
    // SQLite database from its header, so the damage has to be found further in.
    for (size_t i = 4096 + 8; i < 3 * 4096; ++i) bytes[i] = char(0x5a ^ (i * 7));
    testutil::TempFolder::Write(file, bytes);
}

// A sound SQLite file whose prefs table has other columns than the store's key and value, so only
// a look at the layout can reject it.
void ForeignDatabase(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(
        db, "CREATE TABLE prefs (name TEXT, amount INTEGER); INSERT INTO prefs VALUES ('x', 1)",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFile,
                         ::testing::Values(Damage{"NotADatabase",
                                                  [](const std::string& f) {
                                                      // Needs some content: SQLite takes an empty file for
                                                      // a new database and would open it without
                                                      // complaint.
                                                      testutil::TempFolder::Write(
                                                          f,
                                                          std::string("not a database at all\n") +
                                                              std::string(5000, 'x'));
                                                  }},
                                           Damage{"CorruptPages", CorruptPages},
                                           Damage{"ForeignLayout", ForeignDatabase}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(StoreFixture, UnusableFoldersAreReportedClearly) {
    testutil::TempFolder::Write(dir / "plain-file", "x");
    // The slash operator binds before the plus, so this makes a folder named like the save file
    // inside has-folder.
    fs::create_directories(dir / "has-folder" + "/prefs.sqlite");
    std::string readOnly = "/proc/self";  // not writable, also for root
    // Root ignores permission bits, so a folder made read-only would still accept its writes; only
    // other users get that case.
    if (::geteuid() != 0) {
        readOnly = dir / "read-only";
        fs::create_directories(readOnly);
        fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    }
    const struct {
        std::string folder;
        std::string message;
    } cases[] = {
        {dir / "plain-file" + "/save",
         "cannot create the data folder '" + (dir / "plain-file") + "/save'"},
        {dir / "plain-file", "the data folder '" + (dir / "plain-file") + "' is not a folder"},
        {readOnly, "the data folder '" + readOnly + "' cannot be written"},
        {dir / "has-folder",
         "cannot open the save file '" + (dir / "has-folder") + "/prefs.sqlite'"},
    };
    // A folder that opens is recorded as a failure without ending the loop, so the remaining cases
    // still run. The expected text may be part of a longer message.
    for (const auto& c : cases) {
        try {
            SqlitePrefStore store(c.folder);
            ADD_FAILURE() << "opened " << c.folder;
        } catch (const PrefStoreError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(
        fs::is_directory(dir / "has-folder" + "/prefs.sqlite"));  // nothing moved or deleted
}

TEST_F(StoreFixture, TheRunsStoreLivesInItsContext) {
    PrefStore::Current().SetString("k", "v");
    {
        ScopedContext other;
        EXPECT_FALSE(PrefStore::Current().HasKey("k"));
        // Replaces the store of the inner context only; the outer one keeps its own, with its own
        // "k".
        PrefStore::OpenFile(dir.str());
        PrefStore::Current().SetString("k", "file");
    }
    EXPECT_EQ(PrefStore::Current().GetString("k"), "v");
    EXPECT_EQ(SqlitePrefStore(dir.str()).GetString("k"), "file");  // closed with its context
}

// A file that cannot grow (a full disk): memory keeps what the file has, each step says
// it did not land, and saving is tried again at a slowing pace until it works.
TEST_F(StoreFixture, ARefusedStepLeavesMemoryAsTheFileAndIsTriedAgainLater) {
    double now = 1000;
    int handled = 0;
    {
        SqlitePrefStore store(dir.str());
        // The retry pace is measured on this clock, so the test moves time by changing a variable.
        // The variable is captured by reference and must outlive the store, hence its place
        // outside the block.
        store.SetClock([&] { return now; });
        store.SetRefusalHandler([&] { ++handled; });
        ASSERT_TRUE(store.SetString("coin", "2000"));
        // Freezes the file at its present size. A 4000-byte value needs more 1 KiB pages and is
        // refused, while a small overwrite can still fit.
        store.LimitPages(store.pageCount());
        const std::string big(4000, 'x');

        EXPECT_FALSE(store.SetString("big", big)) << "a lone set";
        EXPECT_FALSE(store.HasKey("big"));
        EXPECT_EQ(handled, 1);
        // Stops the test here if no failure is recorded, before the next line reaches through it.
        ASSERT_TRUE(store.health().failing);
        EXPECT_EQ(store.health().first->fault, WriteFault::NoSpace);

        now += IPrefStore::kFirstRetrySeconds;  // the next try reaches the file again
        bool landed = true;
        {
            PrefTransaction tx(store);
            store.SetString("coin", "0");
            EXPECT_FALSE(store.SetString("big", big));
            EXPECT_FALSE(store.SetString("gem", "5")) << "the group fails as a whole";
            // Ending the scope gives no result, so the group is committed by hand to learn that it
            // failed. The small change to coin falls with it, back to "2000".
            landed = tx.Commit();
        }
        EXPECT_FALSE(landed);
        EXPECT_EQ(store.GetString("coin"), "2000");
        EXPECT_FALSE(store.HasKey("gem"));
        EXPECT_EQ(handled, 2);

        // Until the slower pace comes round, steps are refused without a try.
        now += IPrefStore::kFirstRetrySeconds;
        EXPECT_FALSE(store.SetString("coin", "1"));
        // The lone set, the whole group and this step make three; the two sets refused inside the
        // group count as one step.
        EXPECT_EQ(store.health().refusedSteps, 3);

        store.LimitPages(1 << 30);
        // This makes three first intervals since the group's failure. One was too early, so the
        // second wait is longer than the first but over by now.
        now += IPrefStore::kFirstRetrySeconds * 2;
        EXPECT_TRUE(store.SetString("coin", "3"));
        EXPECT_FALSE(store.health().failing);
        // The whole failing stretch, with its two tries and one step refused untried, ends in a
        // single recovery.
        EXPECT_EQ(store.health().recoveries, 1);
        EXPECT_TRUE(LogMentions("can be written again"));
    }
    SqlitePrefStore again(dir.str());
    EXPECT_EQ(again.GetString("coin"), "3");
    EXPECT_FALSE(again.HasKey("big"));
}

}  // namespace
