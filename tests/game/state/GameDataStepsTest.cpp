// The board steps of the saved state: what each writes, and that a crash at any of its writes
// leaves the save as before the step or after it.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "engine/scene/Engine.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/SqlitePrefStore.h"
#include "game/core/TimeUtil.h"
#include "game/state/CodePlayerPrefs.h"
#include "game/state/GameData.h"
#include "game/state/OwedGrants.h"
#include "game/state/UserData.h"
#include "game/tables/GameConstance.h"
#include "game/tables/MetaManager.h"
#include "support/DyingStore.h"
#include "support/StateFixture.h"
#include "support/TempFolder.h"

namespace {

// Midnight UTC at the start of 2024-03-09. Each run on the save starts its clock here, so the
// stamps a step writes can be compared exactly with the expected ones.
constexpr double kNow = 1709942400.0;

// What a step may change: the board, the coins, the gems, the counts of levels 1 to 4, the
// free wheel spins with their day stamp and the day of the last daily gems.
struct Saved {
    std::vector<int> grid;
    std::string coins;
    int gems = 0;
    std::vector<int> defenderNum, buyNum;
    int wheelFree = 0;
    std::string dayStamp;
    int dailyGemDay = 0;
    // Compares member by member, so a step that also touches a field it should leave alone fails
    // as surely as one that misses a write.
    bool operator==(const Saved&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Saved& s) {
    os << "grid";
    for (int g : s.grid) os << " " << g;
    os << " coins " << s.coins << " gems " << s.gems << " counts";
    for (int n : s.defenderNum) os << " " << n;
    os << " bought";
    for (int n : s.buyNum) os << " " << n;
    return os << " wheel " << s.wheelFree << " day " << s.dayStamp << " gift day " << s.dailyGemDay;
}

// One run of the game on the save folder: its context, clock, tables and loaded progress.
struct SaveRun {
    // Declared first so that it is destroyed last: the engine is built inside this context and has
    // to be gone before the context ends.
    eng::ScopedContext ctx;
    eng::Engine engine{nullptr, std::make_unique<eng::SimulatedWallClock>(kNow)};
    explicit SaveRun(const std::string& save) {
        testutil::UseTestSettings();
        MetaManager::Init();
        eng::PrefStore::SetCurrent(std::make_unique<eng::SqlitePrefStore>(save));
        // Comes last because loading the progress needs the settings, the tables and the store set
        // up above.
        GameData::Init();
    }
    // The body runs before the members are destroyed, so the store is let go while the context and
    // engine still exist.
    ~SaveRun() { eng::PrefStore::SetCurrent(nullptr); }

    // The board and the counts come from the game's getters, the two day values straight from the
    // prefs by key. The same reading serves for the live state after a step and for a reloaded
    // save.
    static Saved Read() {
        Saved s;
        for (int i = 0; i < GameConstance::gridCount; ++i)
            s.grid.push_back(GameData::getGridDefenderId(i));
        s.coins = GameData::getCoin().ToString();
        s.gems = UserData::getUserGem();
        for (int id = 1; id <= 4; ++id) {
            s.defenderNum.push_back(GameData::getDefenderNum(id));
            s.buyNum.push_back(GameData::getBuyDefenderNum(id));
        }
        s.wheelFree = GameData::getWheelNumberOfFree();
        s.dayStamp = CodePlayerPrefs::GetString(GameData::timeStampSaveKey);
        s.dailyGemDay = CodePlayerPrefs::GetInt(UserData::dailyGemRewardSaveKey);
        return s;
    }
    // Writes every field, not just those that differ, because the folder still holds what the
    // previous step or killed child left. The grid must have gridCount entries, and level id goes
    // to index id - 1.
    static void Write(const Saved& s) {
        for (int i = 0; i < GameConstance::gridCount; ++i)
            GameData::setGridDefenderId(i, s.grid[size_t(i)]);
        // The result is dereferenced unchecked, so coins must be a number that parses.
        GameData::setCoin(*BigInteger::TryParse(s.coins));
        UserData::setUserGem(s.gems);
        for (int id = 1; id <= 4; ++id) {
            GameData::setDefenderNum(id, s.defenderNum[size_t(id - 1)]);
            GameData::setBuyDefenderNum(id, s.buyNum[size_t(id - 1)]);
        }
        GameData::setWheelNumberOfFree(s.wheelFree);
        CodePlayerPrefs::SetString(GameData::timeStampSaveKey, s.dayStamp);
        CodePlayerPrefs::SetInt(UserData::dailyGemRewardSaveKey, s.dailyGemDay);
    }
};

struct Step {
    const char* name;
    std::function<void()> run;
    Saved after;
};

// Chosen so that every step has something to act on: equal levels in cells 0 and 1 to merge,
// another level in cell 2 to move or swap, empty cells 3 and 4, a locked cell 5, and a stamp one
// day old so that the daily steps are due.
const Saved kBefore = {{3, 3, 2, 0, 0, -1, -1, -1, -1, -1, -1, -1},
                       "5000",
                       40,
                       {0, 1, 2, 0},
                       {0, 0, 0, 0},
                       1,
                       fmt::format("{}", kNow - 86400),
                       0};

std::vector<Step> Steps() {
    // Builds the expected result as a copy of kBefore plus the named changes, so whatever a step
    // doesn't name is expected to stay as it was.
    auto with = [](auto change) {
        Saved s = kBefore;
        change(s);
        return s;
    };
    // In the merge, two defenders of level 3 become one of level 4: cell 0 empties, cell 1 holds
    // 4, and the count of level 4, at index 3, goes from 0 to 1.
    return {
        {"move", [] { GameData::MoveDefender(2, 4); },
         with([](Saved& s) { s.grid[2] = 0, s.grid[4] = 2; })},
        {"swap", [] { GameData::SwapDefenders(1, 2); },
         with([](Saved& s) { s.grid[1] = 2, s.grid[2] = 3; })},
        {"merge", [] { GameData::MergeDefenders(0, 1); },
         with([](Saved& s) { s.grid[0] = 0, s.grid[1] = 4, s.defenderNum[3] = 1; })},
        {"trash", [] { GameData::TrashDefender(2); }, with([](Saved& s) { s.grid[2] = 0; })},
        {"unlock", [] { EXPECT_TRUE(GameData::UnlockGrid(5, BigInteger(1200))); },
         with([](Saved& s) { s.grid[5] = 0, s.coins = "3800"; })},
        {"buy", [] { GameData::BuyDefender(3, 2, BigInteger(700)); }, with([](Saved& s) {
             // 5000 - 700 leaves 4300. Level 2 sits at index 1 of both counts: owned goes from 1
             // to 2, bought from 0 to 1.
             s.grid[3] = 2, s.coins = "4300", s.defenderNum[1] = 2, s.buyNum[1] = 1;
         })},
        // A gem purchase: the battle places the defender, the state groups the two saves.
        {"gem purchase",
         [] {
             // Without the grouping, a crash between the two saves could leave 25 gems and no
             // defender, which is neither state the kill test accepts. The bought count stays at
             // 0, as a gem purchase isn't counted there.
             GameData::SaveAsOneStep([] {
                 UserData::changeUserGem(-15);
                 GameData::PlaceDefender(3, 2);
             });
         },
         with([](Saved& s) { s.grid[3] = 2, s.gems = 25, s.defenderNum[1] = 2; })},
        {"daily gems", [] { UserData::updateDailyGemReward(); }, with([](Saved& s) {
             s.gems += UserData::dailyGemReward, s.dailyGemDay = TimeUtil::GetCurrentDay(kNow);
         })},
        {"daily wheel spins", [] { EXPECT_TRUE(GameData::RenewDailySpins()); }, with([](Saved& s) {
             s.wheelFree = GameConstance::WheelNumberOfFree, s.dayStamp = fmt::format("{}", kNow);
         })},
        // A reward landing after its fly-in: coins, gems and a wheel spin at once.
        {"landed grant",
         [] {
             OwedGrants::Land({BigInteger(300), 7, 1});
         },
         with([](Saved& s) { s.coins = "5300", s.gems = 47, s.wheelFree = 2; })},
    };
}

struct GameDataStepsTest : testutil::StateFixture {
    testutil::TempFolder dir;
    std::string Save() const { return dir / "save"; }
    // The run closes at the end of the scope, so the next one opens a save that is already
    // complete on disk.
    void Prepare(const Saved& s) {
        SaveRun run(Save());
        SaveRun::Write(s);
    }
    // Reads through a fresh context, so the values come from the file and not from what an earlier
    // run still had in memory.
    Saved Load() {
        SaveRun run(Save());
        return SaveRun::Read();
    }
};

TEST_F(GameDataStepsTest, EachStepWritesItsWholeChange) {
    for (const Step& step : Steps()) {
        SCOPED_TRACE(step.name);
        Prepare(kBefore);
        {
            SaveRun run(Save());
            step.run();
            EXPECT_EQ(SaveRun::Read(), step.after);  // the loaded state follows at once
        }
        EXPECT_EQ(Load(), step.after);  // and so does the save
    }
}

TEST_F(GameDataStepsTest, UnlockRefusesAnOpenCellAndShortCoins) {
    Prepare(kBefore);
    SaveRun run(Save());
    // Cell 3 is empty but open (0), cell 6 is locked (-1) but costs more than the 5000 at hand,
    // and 12 is one past the last cell. The comparison at the end shows that a refusal changes
    // nothing.
    EXPECT_FALSE(GameData::UnlockGrid(3, BigInteger(10)));    // open already
    EXPECT_FALSE(GameData::UnlockGrid(6, BigInteger(5001)));  // one coin short
    EXPECT_FALSE(GameData::UnlockGrid(12, BigInteger(1)));    // no such cell
    EXPECT_EQ(SaveRun::Read(), kBefore);
}

TEST_F(GameDataStepsTest, AKilledStepLeavesTheSaveBeforeOrAfter) {
    for (const Step& step : Steps()) {
        SCOPED_TRACE(step.name);
        std::set<bool> outcomes;
        // If a step makes fewer writes than the kill number, the child finishes normally and the
        // save must be the one after the step.
        for (int kill = 1; kill <= 10; ++kill) {
            Prepare(kBefore);
            // Prepare has closed its database by now. A SQLite connection must not be carried
            // across a fork, so the child opens its own.
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                {
                    SaveRun run(Save());
                    // The same file, now dying at the step's kill-th write.
                    eng::PrefStore::SetCurrent(std::make_unique<testutil::DyingStore>(
                        std::make_unique<eng::SqlitePrefStore>(Save()), kill));
                    // A failed expectation in here stays in the child's memory. The parent judges
                    // the step by the save file alone.
                    step.run();
                }
                ::_exit(0);
            }
            int status = 0;
            // Waits until the child is gone, so that nothing else has the file open when Load
            // reads it. The exit status isn't looked at, since dying and finishing are both
            // expected.
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            const Saved read = Load();
            EXPECT_TRUE(read == kBefore || read == step.after)
                << "killed at write " << kill << ": " << read;
            outcomes.insert(read == step.after);
        }
        EXPECT_EQ(outcomes, (std::set<bool>{false, true}));  // some kills came before, some after
    }
}

}  // namespace
