/*
 * Checks that a board change reaches the save file whole or not at all. For each kind of drag a
 * forked child performs the step on a store that kills the process before a chosen write, and the
 * parent then reloads the file and compares it with the boards before and after. Moving the kill
 * point along covers deaths early in the step as well as runs that finish it.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "BattleFixture.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/SqlitePrefStore.h"

using namespace battletest;

namespace {

// The save file, killed hard (as a crash or a power cut would) just before its n-th write.
class DyingStore : public eng::IPrefStore {
  public:
    DyingStore(std::unique_ptr<eng::IPrefStore> inner, int writesLeft)
        : m_inner(std::move(inner)), m_left(writesLeft) {}
    std::optional<std::string> Find(const std::string& key) const override {
        return m_inner->Find(key);
    }
    void SetString(const std::string& key, const std::string& value) override {
        // SIGKILL cannot be caught, so no destructor or rollback runs and the file is left as it
        // stood. A count of 1 dies before anything is written; a count above the step's writes
        // never triggers.
        if (--m_left == 0) ::raise(SIGKILL);
        m_inner->SetString(key, value);
    }
    void DeleteKey(const std::string& key) override { m_inner->DeleteKey(key); }
    std::vector<std::string> AllKeys() const override { return m_inner->AllKeys(); }
    void Flush() override { m_inner->Flush(); }

  protected:
    // The transaction calls must reach the inner store. Without them the writes would land one by
    // one, and a kill between two could leave half a merge.
    void OnBegin() override { m_inner->BeginTransaction(); }
    void OnCommit() override { m_inner->EndTransaction(true); }
    void OnRollback() override { m_inner->EndTransaction(false); }

  private:
    std::unique_ptr<eng::IPrefStore> m_inner;
    int m_left;
};

struct CrashSafetyTest : BattleFixture {
    std::string Save() const { return (m_dir / "save").string(); }
    void UseSave() { eng::PrefStore::SetCurrent(std::make_unique<eng::SqlitePrefStore>(Save())); }
    void CloseSave() { eng::PrefStore::SetCurrent(nullptr); }
    void WriteBoard(const std::vector<int>& board) {
        UseSave();
        for (int i = 0; i < GameConstance::gridCount; ++i)
            GameData::setGridDefenderId(i, i < int(board.size()) ? board[size_t(i)] : -1);
        CloseSave();
    }
    // The board a fresh start reads from the save.
    std::vector<int> ReadBoard() {
        UseSave();
        GameData::Init();
        std::vector<int> g = Grid();
        CloseSave();
        return g;
    }
};

struct Step {
    const char* name;
    int from, to;
    std::vector<int> after;
};

TEST_F(CrashSafetyTest, AKilledStepLeavesTheBoardBeforeOrAfter) {
    std::vector<int> before = {3, 3, 5, 0, 0};
    Board(before);
    // Padded to full length, because Grid returns a value for every cell.
    before.resize(GameConstance::gridCount, -1);
    for (const Step& step :
         {Step{"merge", 0, 1, {0, 4, 5, 0, 0}}, Step{"swap", 1, 2, {3, 5, 3, 0, 0}},
          Step{"move", 2, 4, {3, 3, 0, 0, 5}}}) {
        SCOPED_TRACE(step.name);
        std::vector<int> after = step.after;
        after.resize(GameConstance::gridCount, -1);
        std::set<bool> outcomes;
        // A kill at 8 lets seven writes through, so a step has to commit within seven for the
        // finished board to appear; a longer step needs a higher limit.
        for (int kill = 1; kill <= 8; ++kill) {
            // Puts file and memory back to the starting board, and closes the store before the
            // fork, since an SQLite connection must not be carried into a child process.
            WriteBoard(before);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                eng::PrefStore::SetCurrent(std::make_unique<DyingStore>(
                    std::make_unique<eng::SqlitePrefStore>(Save()), kill));
                // The manager's units were built once in the parent, which never drags, so every
                // child starts from the same board.
                Drag(step.from, step.to);
                // Closes the save by hand, because _exit skips destructors, and with them the
                // parent's test teardown.
                eng::PrefStore::SetCurrent(nullptr);
                ::_exit(0);
            }
            int status = 0;
            // The file is read only once the child is gone. Its status is not compared, as being
            // killed and finishing are both expected.
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            const std::vector<int> read = ReadBoard();
            EXPECT_TRUE(read == before || read == after) << "killed at write " << kill;
            outcomes.insert(read == after);
        }
        EXPECT_EQ(outcomes, (std::set<bool>{false, true}));  // some kills came before, some after
    }
}

}  // namespace
