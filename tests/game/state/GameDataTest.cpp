/*
 * Plays whole runs of the game's saved progress against a simulated clock: change values, end the
 * run, start another on the same save folder, and see what was kept, corrected or dropped. GameRun
 * sets up context, clock, settings, store and tables in the order GameData::Init needs them, and
 * Restart swaps one run for the next. Other tests damage entries in the store and call
 * GameData::Init again, which reloads everything without a new run. Delayed calls run when Pump
 * moves the clock. Results are read from the getters, from the saved entries through
 * CodePlayerPrefs, and from hooks, events and the log.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/scene/Engine.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/SqlitePrefStore.h"
#include "game/core/GameEvent.h"
#include "game/core/InvokeFunc.h"
#include "game/core/TimeUtil.h"
#include "game/core/TutorialStep.h"
#include "game/state/CodePlayerPrefs.h"
#include "game/state/EncryptCode.h"
#include "game/state/GameData.h"
#include "game/state/OwedGrants.h"
#include "game/state/UserData.h"
#include "game/tables/GameConstance.h"
#include "game/tables/MetaManager.h"
#include "support/StateFixture.h"
#include "support/TempFolder.h"

namespace {

// 2024-03-09 15:30:00.5 UTC: 23:30:00.5 for a player at UTC+8.
constexpr double kStart = 1709942400.5 + 15.5 * 3600;
constexpr int kZone = 8 * 3600;
// One entry for each cell: 0 is open and empty, -1 is locked, and a positive number is the level
// of the defender standing there. A new game has five open cells and seven locked ones.
const std::vector<int> kFreshGrid = {0, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1, -1};

// One run of the game: a context with its clock, the tables, and the progress loaded from
// the run's store (in memory unless the test opens a save file first).
struct GameRun {
    // Declared first, so it exists before the engine is built and outlives it when the run ends.
    eng::ScopedContext ctx;
    // Owned by the engine, which takes it over in the constructor; this pointer is for moving the
    // time and is valid as long as the engine is.
    eng::SimulatedWallClock* clock;
    eng::Engine engine;
    explicit GameRun(double start = kStart, const std::string& saveDir = "")
        : clock(new eng::SimulatedWallClock(start, kZone)),
          engine(nullptr, std::unique_ptr<eng::WallClock>(clock)) {
        // The order matters: the settings carry the pass phrase that saved entries are read with,
        // the store must be open before anything is loaded, and the progress looks up its level in
        // the tables.
        testutil::UseTestSettings();
        if (!saveDir.empty()) eng::PrefStore::OpenFile(saveDir);
        MetaManager::Init();
        GameData::Init();
    }
    // Runs the scheduled calls as the frame pump would after `seconds` more.
    void Pump(double seconds) {
        clock->Advance(seconds);
        // Calls that have fallen due by the new time run here. Moving the clock alone, as some
        // tests do through clock->Advance, runs none of them.
        InvokeFunc::_HandleInvokeFuncs();
    }
};

std::vector<int> Grid() {
    std::vector<int> g;
    for (int i = 0; i < GameConstance::gridCount; ++i) g.push_back(GameData::getGridDefenderId(i));
    return g;
}

struct GameDataTest : testutil::StateFixture {
    std::unique_ptr<GameRun> run = std::make_unique<GameRun>();
    // Ends the running run first: runs nest their contexts.
    void Restart(double start = kStart, const std::string& saveDir = "") {
        // Assigning the new run directly would build it while the old one still lives, and then
        // destroy the outer context before the inner one.
        run.reset();
        run = std::make_unique<GameRun>(start, saveDir);
    }
};

TEST_F(GameDataTest, CachesHoldTheirDefaultsBeforeInit) {
    // A context without Init: the getters answer from their built-in defaults, and no cell counts
    // as empty because the grid has not been loaded.
    eng::ScopedContext fresh;
    EXPECT_EQ(GameData::getCoin(), BigInteger(2000));
    EXPECT_EQ(GameData::getLevel(), 1);
    EXPECT_EQ(GameData::getWave(), 1);
    EXPECT_EQ(GameData::getMaxLevelId(), 101);
    EXPECT_EQ(GameData::getMaxDefenderId(), 1);
    EXPECT_EQ(GameData::getWheelNumberOfFree(), 3);
    EXPECT_EQ(GameData::getNoviceGuideID(), 0);
    EXPECT_EQ(GameData::getGridEmptyIndex(), -1);
    EXPECT_EQ(GameData::getOfflineTimeText(), "0");
}

TEST_F(GameDataTest, AFreshSaveAndASecondRunReadingItBack) {
    testutil::TempFolder dir;
    // Used for two runs in a row, so it checks values through the getters and must not change any
    // of them.
    auto expectFresh = [] {
        EXPECT_EQ(GameData::getCoin().ToString(), "2000");
        EXPECT_EQ(UserData::getUserGem(), 0);
        EXPECT_EQ(GameData::getLevel(), 1);
        EXPECT_EQ(GameData::getWave(), 1);
        EXPECT_EQ(GameData::getMaxLevelId(), 101);
        EXPECT_EQ(GameData::getMaxDefenderId(), 1);
        EXPECT_EQ(GameData::getNoviceGuideID(), TutorialStep::BuyFirst);
        EXPECT_EQ(GameData::getWheelNumberOfFree(), 3);
        EXPECT_EQ(GameData::getShopAdsTime(), -1);
        EXPECT_EQ(Grid(), kFreshGrid);
        ASSERT_NE(GameData::getLevelMeta(), nullptr);
        EXPECT_EQ(GameData::getLevelMeta()->id, 101);
    };
    Restart(kStart, dir.str());
    expectFresh();
    // Reading saves nothing: a second run starts fresh too.
    Restart(kStart, dir.str());
    expectFresh();

    // Thirty digits, far past 64 bits, so the coins have to be saved as text and not as a number.
    GameData::setCoin(BigInteger("123456789012345678901234567890"));
    GameData::setLevel(3);
    // The furthest point is kept as level * 100 + wave, here 302. It survives the restart although
    // the wave itself goes back to 1.
    GameData::setWave(2);
    GameData::setGridDefenderId(0, 4);
    // Writing 0 into a locked cell opens it, so the next run must show cell 5 as empty and not as
    // -1.
    GameData::setGridDefenderId(5, 0);
    // Also raises the best level to 4, which is checked after the restart without having been set
    // directly.
    GameData::changeDefenderNum(4, 2);
    GameData::changeBuyDefenderNum(2, 5);
    GameData::setNoviceGuideID(TutorialStep::Merge);
    GameData::setWheelNumberOfFree(1);
    UserData::changeUserGem(15);
    // The first call makes up a name and saves it, so the next run must give the same one.
    const std::string name = GameData::GetUserName();

    Restart(kStart + 60, dir.str());
    EXPECT_EQ(GameData::getCoin().ToString(), "123456789012345678901234567890");
    EXPECT_EQ(GameData::getLevel(), 3);
    EXPECT_EQ(GameData::getWave(), 1);  // every start begins at wave 1
    EXPECT_EQ(GameData::getLevelMeta()->id, 301);
    EXPECT_EQ(GameData::getMaxLevelId(), 302);
    EXPECT_EQ(Grid(), (std::vector<int>{4, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(GameData::getDefenderNum(4), 2);
    EXPECT_EQ(GameData::getBuyDefenderNum(2), 5);
    EXPECT_EQ(GameData::getMaxDefenderId(), 4);
    EXPECT_EQ(GameData::getNoviceGuideID(), TutorialStep::Merge);
    EXPECT_EQ(GameData::getWheelNumberOfFree(), 1);
    EXPECT_EQ(UserData::getUserGem(), 15);
    EXPECT_EQ(GameData::GetUserName(), name);
}

TEST_F(GameDataTest, TheSaveFileHoldsNoReadableKeyOrValue) {
    testutil::TempFolder dir;
    Restart(kStart, dir.str());
    GameData::setCoin(2500);
    GameData::setGridDefenderId(1, 7);
    // Called for its side effect: the generated name becomes one of the saved entries.
    GameData::GetUserName();
    UserData::changeUserGem(3);
    run.reset();  // closes the file

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* all = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &all, nullptr);
    // The run and its settings are gone, so deciphering the rows needs a context with the same
    // test pass phrase.
    eng::ScopedContext reader;
    testutil::UseTestSettings();
    std::map<std::string, std::string> plain;
    while (sqlite3_step(all) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        const std::string value = reinterpret_cast<const char*>(sqlite3_column_text(all, 1));
        // Every key and value is the Base64 of a cipher text of this game.
        ASSERT_TRUE(EncryptCode::tryDecodeString(key)) << key;
        ASSERT_TRUE(EncryptCode::tryDecodeString(value)) << value;
        plain[EncryptCode::decodeString(key)] = EncryptCode::decodeString(value);
    }
    sqlite3_finalize(all);
    sqlite3_close(db);
    EXPECT_EQ(plain.at("SAVEKEY_coin"), "2500");
    EXPECT_EQ(plain.at("SAVEKEY_gridDefenderId1"), "7");
    EXPECT_EQ(plain.at("userGemSaveKey"), "3");
    EXPECT_EQ(plain.at("PlayerName_Key").rfind("Visitor_", 0), 0u);
    // The raw bytes are searched as well as the rows, since plain text could also sit in parts of
    // the file that a query does not return.
    const std::string bytes = testutil::TempFolder::Read(dir / "prefs.sqlite");
    for (const char* word : {"SAVEKEY", "2500", "Visitor_", "userGem"})
        EXPECT_EQ(bytes.find(word), std::string::npos) << word;
}

TEST_F(GameDataTest, AHandEditedSaveKeepsWhatCanBeRead) {
    GameData::setCoin(5000);
    GameData::setLevel(4);
    GameData::setGridDefenderId(0, 3);
    GameData::setGridDefenderId(1, 2);
    GameData::setGridDefenderId(2, 9);
    GameData::setMaxDefenderId(9);
    GameData::setNoviceGuideID(TutorialStep::Finished);
    auto& store = eng::PrefStore::Current();
    // These two work on the enciphered text itself: raw returns it as stored, and put stores a
    // text without enciphering it, which SetString of CodePlayerPrefs could not do.
    auto raw = [&](const std::string& key) -> std::string {
        return store.GetString(EncryptCode::encodeString(key));
    };
    auto put = [&](const std::string& key, const std::string& stored) {
        store.SetString(EncryptCode::encodeString(key), stored);
    };
    std::string coin = raw(GameData::coinSaveKey);
    coin[1] = coin[1] == 'x' ? 'y' : 'x';
    put(GameData::coinSaveKey, coin);  // changed Base64
    // Six characters are no whole number of Base64 groups of four, so the level cannot be
    // deciphered and falls back to 1.
    put(GameData::userLevelSaveKey, raw(GameData::userLevelSaveKey).substr(0, 6));  // truncated
    store.DeleteKey(EncryptCode::encodeString(GameData::maxDefenderIdSaveKey));     // removed
    CodePlayerPrefs::SetString("SAVEKEY_gridDefenderId1", "two");                   // not a number
    CodePlayerPrefs::SetInt("SAVEKEY_gridDefenderId2", 500);                        // no such level
    CodePlayerPrefs::SetInt("SAVEKEY_gridDefenderId7", -5);  // a bought cell: stays open
    // Bought cells (locked at first) that no longer parse stay bought.
    CodePlayerPrefs::SetString("SAVEKEY_gridDefenderId8", "31337x");
    put("SAVEKEY_gridDefenderId9", "not enciphered");
    // Drops whatever the preparation logged, so the warnings below come from the load.
    eng::EngineLog::ClearRecent();

    GameData::Init();
    EXPECT_EQ(GameData::getCoin(), BigInteger(2000));
    EXPECT_EQ(GameData::getLevel(), 1);
    EXPECT_EQ(GameData::getMaxDefenderId(), 1);
    // Cell 0 keeps its 3. Cells 1 and 2 held values that are no defender level and become empty.
    // Cells 5, 6, 10 and 11 were never written and stay locked, while 7, 8 and 9 have an entry,
    // however damaged, and therefore count as bought. Treating an unreadable entry like a missing
    // one would take bought cells away.
    EXPECT_EQ(Grid(), (std::vector<int>{3, 0, 0, 0, 0, -1, -1, 0, 0, 0, -1, -1}));
    EXPECT_EQ(GameData::getNoviceGuideID(), TutorialStep::Finished);
    EXPECT_TRUE(LogMentions("'SAVEKEY_coin' cannot be deciphered"));
    EXPECT_TRUE(LogMentions("'SAVEKEY_userLevel' cannot be deciphered"));
    EXPECT_TRUE(LogMentions("'SAVEKEY_gridDefenderId1' is not a 32-bit integer"));
    EXPECT_TRUE(LogMentions("saved cell 2 holds no defender level"));
    EXPECT_TRUE(LogMentions("saved cell 7 holds no defender level"));
    // Warnings name the key and the fault, never the deciphered value.
    EXPECT_FALSE(LogMentions("31337"));
    EXPECT_FALSE(LogMentions("500"));
}

TEST_F(GameDataTest, SavedFreeSpinsReadWithinTheirRange) {
    const int most = GameConstance::WheelNumberOfFree;
    // The count is held between 0 and the daily number: 2147483647 reads as the most, -7 as 0, and
    // 2 passes untouched.
    for (const auto& [stored, read] : {std::pair{2147483647, most}, {-7, 0}, {2, 2}}) {
        CodePlayerPrefs::SetInt(GameData::WheelNumberOfFree, stored);
        eng::EngineLog::ClearRecent();
        GameData::Init();
        EXPECT_EQ(GameData::getWheelNumberOfFree(), read) << stored;
        // The warning is expected exactly when the value had to be corrected; a good value must
        // load silently.
        EXPECT_EQ(LogMentions("'SAVEKEY_NumberOfFree'"), stored != read) << stored;
        EXPECT_FALSE(LogMentions("2147483647"));
    }
    // An owed spin on top of the most there can be stays the most.
    CodePlayerPrefs::SetInt(GameData::WheelNumberOfFree, 2147483647);
    // With the largest integer stored, adding the owed spin to the raw number would overflow, so
    // the count has to be brought into range first.
    CodePlayerPrefs::SetInt(OwedGrants::spinKey, 1);
    GameData::Init();
    EXPECT_EQ(GameData::getWheelNumberOfFree(), most);
}

TEST_F(GameDataTest, ASavedNameIsCleanedAndRecappedOnLoad) {
    // The direction mark U+202E does not show and is removed before the cap of 16 is applied.
    // Capping first would count it and leave only 15 letters.
    GameData::SetUserName("\u202E" + std::string(30, 'n'));
    EXPECT_EQ(GameData::GetUserName(), std::string(16, 'n'));
    EXPECT_TRUE(LogMentions("'PlayerName_Key' is not a name of up to 16 shown characters"));
    EXPECT_FALSE(LogMentions("nnnn"));
    GameData::SetUserName("\u200B\u200B\u200B\u200B");  // nothing that shows: a new one
    EXPECT_EQ(GameData::GetUserName().rfind("Visitor_", 0), 0u);
}

TEST_F(GameDataTest, SavedCountsAreReadIntoTheirRange) {
    // Hand-edited purchase counts: far past the cap, and below zero.
    CodePlayerPrefs::SetInt("SAVEKEY_buyDefenderNum1", 2147483647);
    CodePlayerPrefs::SetInt("SAVEKEY_buyDefenderNum2", -5);
    CodePlayerPrefs::SetInt("SAVEKEY_defenderNum3", -7);
    CodePlayerPrefs::SetInt(UserData::userGemSaveKey, -40);
    GameData::Init();
    // The cap is 10000, the number named in the warning below.
    EXPECT_EQ(GameData::getBuyDefenderNum(1), GameData::maxBuyDefenderNum);
    EXPECT_EQ(GameData::getBuyDefenderNum(2), 0);
    EXPECT_EQ(GameData::getDefenderNum(3), 0);
    EXPECT_EQ(UserData::getUserGem(), 0);
    EXPECT_TRUE(LogMentions("'SAVEKEY_buyDefenderNum1' is above 10000"));
    EXPECT_TRUE(LogMentions("'SAVEKEY_buyDefenderNum2' is below 0"));
    EXPECT_TRUE(LogMentions("'userGemSaveKey' is below 0"));
    EXPECT_FALSE(LogMentions("2147483647"));
    // Changes saturate at the bounds instead of wrapping.
    GameData::changeBuyDefenderNum(1, 5);
    EXPECT_EQ(GameData::getBuyDefenderNum(1), GameData::maxBuyDefenderNum);
    GameData::changeDefenderNum(3, -1);
    EXPECT_EQ(GameData::getDefenderNum(3), 0);
    // Only 47 below the largest integer, so adding 1000 would wrap to a negative balance if it
    // were not stopped at the limit.
    UserData::setUserGem(2147483600);
    UserData::changeUserGem(1000);
    EXPECT_EQ(UserData::getUserGem(), 2147483647);
}

TEST_F(GameDataTest, CoinsNeverGoBelowZeroAndEveryChangeIsAnnounced) {
    std::vector<std::string> seen;
    // The event carries the new total as its first argument, not the amount of the change.
    GameEvent::Register(GameEvent::EvnetKey::CoinEvent, "test",
                        [&](const std::vector<std::any>& a) {
                            seen.push_back(std::any_cast<BigInteger>(a.at(0)).ToString());
                        });
    GameData::setCoin(300);
    // Forgets what setting the 300 announced, so the list holds just the change under test.
    seen.clear();
    // 300 - 500 would be -200; the balance stops at 0, and that corrected value is what is
    // returned, announced and saved.
    EXPECT_EQ(GameData::changeCoin(-500), BigInteger(0));
    EXPECT_EQ(seen, std::vector<std::string>{"0"});
    EXPECT_EQ(CodePlayerPrefs::GetString(GameData::coinSaveKey), "0");
    EXPECT_EQ(GameData::changeCoin(BigInteger("99999999999999999999")).ToString(),
              "99999999999999999999");
    EXPECT_EQ(GameData::changeCoin(-1).ToString(), "99999999999999999998");
    GameData::setCoin(123456);
    EXPECT_EQ(GameData::getCoinString(), "123K");
}

TEST_F(GameDataTest, WavesStepThroughLevelsWithTheBossWarning) {
    int warnings = 0, rankEvents = 0;
    GameData::hooks().showBossWarning = [&] { warnings++; };
    GameEvent::Register(GameEvent::EvnetKey::RankEvent, "test",
                        [&](const std::vector<std::any>&) { rankEvents++; });
    GameData::setLevel(5);
    const int c = MetaManager::levelMetas().at(501).waveCount;
    ASSERT_GE(c, 2);
    // Starts two waves before the boss wave. With 10 waves that is 8, and the steps below go to 9,
    // to 10 with the warning, and then to wave 1 of the next level. A level of two waves starts at
    // 1, which already is the second-to-last, so the first step is left out.
    GameData::setWave(c - 2 > 0 ? c - 2 : 1);
    if (c > 2) {
        GameData::changeWave(1);  // now on the second-to-last: no warning yet
        EXPECT_EQ(warnings, 0);
    }
    EXPECT_EQ(GameData::getWave(), c - 1);
    EXPECT_EQ(GameData::changeWave(1), c);  // the boss wave is next
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(GameData::getLevelMeta()->id, 500 + c);
    EXPECT_EQ(GameData::changeWave(1), 1);  // past the boss: next level
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(GameData::getLevel(), 6);
    EXPECT_EQ(CodePlayerPrefs::GetInt(GameData::userLevelSaveKey), 6);
    EXPECT_EQ(GameData::getLevelMeta()->id, 601);
    // The furthest point moves with the new level: 6 * 100 + 1.
    EXPECT_EQ(GameData::getMaxLevelId(), 601);
    // At least two, and not an exact count, because the setup calls may announce the rank as well.
    EXPECT_GE(rankEvents, 2);

    GameData::setWave(1);  // a lost wave restarts the level; the furthest point stays
    GameData::setLevel(2);
    GameData::setWave(1);
    EXPECT_EQ(GameData::getMaxLevelId(), 601);
    EXPECT_EQ(CodePlayerPrefs::GetInt(GameData::maxLevelIdSaveKey), 601);
}

TEST_F(GameDataTest, TheLastLevelIsPlayedAgain) {
    std::vector<std::string> events;
    GameData::hooks().logEvent = [&](const std::string& name,
                                     const std::map<std::string, std::string>& p) {
        events.push_back(name + "=" + p.at("id"));
    };
    // The tables end at level 120, so a higher level is brought down to it.
    GameData::setLevel(130);
    EXPECT_EQ(GameData::getLevel(), 120);
    const int c = MetaManager::levelMetas().at(12001).waveCount;
    GameData::setWave(c);
    // One past the last wave of the last level: the wave starts over, but there is no level 121 to
    // rise to.
    EXPECT_EQ(GameData::changeWave(1), 1);
    EXPECT_EQ(GameData::getLevel(), 120);
    EXPECT_EQ(GameData::getLevelMeta()->id, 12001);
    // One entry from setting 130 and one from finishing the level; both report the level really
    // reached, not the one asked for.
    EXPECT_EQ(events, (std::vector<std::string>{"getLevel=120", "getLevel=120"}));
}

// A boss beaten while its result shows marks its level; a run that ends before the result
// closes (and the level rises) rises at the next load, once. A mark the level has moved past
// is stale, and a level set clears it.
TEST_F(GameDataTest, ARunEndedWithABeatenBossShownRisesALevelAtTheNextLoad) {
    testutil::TempFolder dir;
    struct Case {
        int level, beaten, risen;
    } cases[] = {{5, 5, 6}, {5, 4, 5}, {120, 120, 120}};
    for (const Case& c : cases) {
        Restart(kStart, dir.str());
        // Must come before the mark, because setting a level clears it.
        GameData::setLevel(c.level);
        ASSERT_TRUE(GameData::setBossBeaten(c.beaten));
        Restart(kStart, dir.str());
        EXPECT_EQ(GameData::getLevel(), c.risen) << c.level << " " << c.beaten;
        EXPECT_EQ(GameData::getWave(), 1);
        EXPECT_EQ(GameData::getLevelMeta()->level, c.risen);
        // -1 means no mark. Clearing it during the load is what keeps the second restart below
        // from raising the level again.
        EXPECT_EQ(CodePlayerPrefs::GetInt(GameData::bossBeatenSaveKey), -1);
        Restart(kStart, dir.str());
        EXPECT_EQ(GameData::getLevel(), c.risen) << "once";
    }
    // The result closed as it should: the level rose then, and the mark went with it.
    GameData::setBossBeaten(GameData::getLevel());
    // The last case leaves the game at level 120, wave 1. Adding the full wave count passes the
    // boss wave in one call, since 1 + c is more than c, and the mark is cleared even though no
    // higher level exists.
    GameData::changeWave(MetaManager::levelMetas().at(GameData::getLevel() * 100 + 1).waveCount);
    EXPECT_EQ(CodePlayerPrefs::GetInt(GameData::bossBeatenSaveKey), -1);
}

TEST_F(GameDataTest, GridEmptyIndexSkipsLockedCells) {
    EXPECT_EQ(GameData::getGridEmptyIndex(), 0);
    for (int i = 0; i < 5; ++i) GameData::setGridDefenderId(i, 1);
    EXPECT_EQ(GameData::getGridEmptyIndex(), -1);  // 5 to 11 are locked
    GameData::setGridDefenderId(5, 0);             // unlocked
    EXPECT_EQ(GameData::getGridEmptyIndex(), 5);
    // (skip)
    GameData::setGridDefenderId(2, 0);
    EXPECT_EQ(GameData::getGridEmptyIndex(), 2);
    EXPECT_EQ(CodePlayerPrefs::GetInt("SAVEKEY_gridDefenderId5"), 0);
    // A bad cell index is logged, never a crash.
    GameData::setGridDefenderId(12, 3);
    // An index outside the grid reads as -1, the same as a locked cell, so a caller never takes it
    // for a free one.
    EXPECT_EQ(GameData::getGridDefenderId(-1), -1);
    EXPECT_TRUE(LogMentions("grid cell out of range"));
}

TEST_F(GameDataTest, ANewBestDefenderOpensItsWindowOnceHalfASecondLater) {
    std::vector<int> windows;
    std::vector<std::string> events;
    GameData::hooks().showNewDefender = [&](int id) { windows.push_back(id); };
    GameData::hooks().logEvent = [&](const std::string& name,
                                     const std::map<std::string, std::string>& p) {
        events.push_back(name + "=" + p.at("id"));
    };
    GameData::setMaxDefenderId(6);
    // Lets the window scheduled for level 6 open and pass, with a second round for calls still
    // waiting after the first; the lists are then cleared so only level 7 is counted.
    run->Pump(1);
    run->Pump(0);
    windows.clear();
    events.clear();

    // Returns the new count for that level as a float. As 7 is above the best level of 6, the call
    // also raises and saves the best and schedules the window.
    EXPECT_EQ(GameData::changeDefenderNum(7, 1), 1.f);
    EXPECT_EQ(GameData::getMaxDefenderId(), 7);
    EXPECT_EQ(CodePlayerPrefs::GetInt(GameData::maxDefenderIdSaveKey), 7);
    EXPECT_EQ(events, std::vector<std::string>{"MaxDefenderId=7"});
    run->Pump(0.4);
    EXPECT_TRUE(windows.empty());
    // 0.4 + 0.11 is 0.51 s, just past the half second.
    run->Pump(0.11);
    EXPECT_EQ(windows, std::vector<int>{7});
    EXPECT_EQ(GameData::changeDefenderNum(7, 1), 2.f);
    // A first defender of level 5 is new to the counts but below the best, so it opens no window.
    EXPECT_EQ(GameData::changeDefenderNum(5, 1), 1.f);
    run->Pump(1);
    run->Pump(1);
    EXPECT_EQ(windows, std::vector<int>{7});
    EXPECT_EQ(GameData::getMaxDefenderId(), 7);
    // Purchases count apart and never move the best level.
    EXPECT_EQ(GameData::changeBuyDefenderNum(9, 3), 3.f);
    EXPECT_EQ(GameData::getMaxDefenderId(), 7);
    EXPECT_EQ(GameData::getDefenderNum(9), 0);
}

TEST_F(GameDataTest, ProgressTowardsTheNextBestLevel) {
    GameData::setMaxDefenderId(5);
    // Empty and locked cells add nothing.
    EXPECT_EQ(GameData::UserUpLevelProgres(), 0.f);
    GameData::setGridDefenderId(0, 5);
    // A defender of level n counts 2^n towards 2^(best + 1), since two of one level merge into the
    // next: one of level 5 gives 32 / 64.
    EXPECT_EQ(GameData::UserUpLevelProgres(), 50.f);
    GameData::setGridDefenderId(1, 5);
    EXPECT_EQ(GameData::UserUpLevelProgres(), 100.f);
    GameData::setGridDefenderId(1, 1);
    EXPECT_EQ(GameData::UserUpLevelProgres(), 53.f);  // (32 + 2) / 64, fraction dropped
    // At level 120 the sum is (2^120 + 2^119) / 2^121, still 75 percent. These powers are far
    // beyond 64-bit integers, so the calculation must not be done in them.
    GameData::setMaxDefenderId(120);
    GameData::setGridDefenderId(0, 120);
    GameData::setGridDefenderId(1, 119);
    EXPECT_EQ(GameData::UserUpLevelProgres(), 75.f);
}

TEST_F(GameDataTest, TheGeneratedNameIsMadeOnce) {
    const std::string name = GameData::GetUserName();
    ASSERT_EQ(name.rfind("Visitor_", 0), 0u);
    const int number = std::stoi(name.substr(8));
    EXPECT_GE(number, 1000);
    // 9999 itself is never drawn: the upper bound is exclusive.
    EXPECT_LT(number, 9999);
    EXPECT_EQ(GameData::GetUserName(), name);
    EXPECT_EQ(CodePlayerPrefs::GetString(GameData::nameKey), name);
    GameData::SetUserName("玩家");
    EXPECT_EQ(GameData::GetUserName(), "玩家");
}

TEST_F(GameDataTest, TutorialStepsRunToTheEnd) {
    std::vector<int> shown;
    GameData::hooks().showNoviceGuideStep = [&](int step) { shown.push_back(step); };
    // Step 8 is the last, and from there the tutorial goes to -1, finished. Being finished stays
    // so, and an unknown step such as 9 ends it too instead of counting on.
    const struct { int from, to; } steps[] = {{0, 1}, {1, 2}, {7, 8}, {8, -1}, {-1, -1}, {9, -1}};
    for (const auto& s : steps) {
        GameData::setNoviceGuideID(s.from);
        EXPECT_EQ(GameData::changeNoviceGuideID(), s.to) << s.from;
        EXPECT_EQ(CodePlayerPrefs::GetInt(GameData::NoviceGuideID), s.to) << s.from;
    }
    // The hook runs just for the three changes that lead to a real step, not for those ending at
    // -1.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 8}));
}

TEST_F(GameDataTest, StepFourMovesOnWhenLevelTwoWasReachedInAnEarlierRun) {
    testutil::TempFolder dir;
    Restart(kStart, dir.str());
    // Level 2 is what this step waits for. It moves on by itself when the step was loaded from an
    // earlier run, not when it was set in the present one.
    GameData::setMaxDefenderId(2);
    GameData::setNoviceGuideID(TutorialStep::ClaimNewDefender);
    EXPECT_EQ(GameData::getNoviceGuideID(),
              TutorialStep::ClaimNewDefender);  // set during this run: it waits
    Restart(kStart, dir.str());
    EXPECT_EQ(GameData::getNoviceGuideID(), TutorialStep::Move);
    EXPECT_EQ(GameData::getNoviceGuideID(), TutorialStep::Move);  // once
    // Set again within this run, so it waits although level 2 was reached long ago; the skip
    // belongs to the load alone.
    GameData::setNoviceGuideID(TutorialStep::ClaimNewDefender);
    EXPECT_EQ(GameData::getNoviceGuideID(), TutorialStep::ClaimNewDefender);
}

TEST_F(GameDataTest, ANewDayBeginsAtLocalMidnight) {
    EXPECT_FALSE(GameData::changeIsItNewDay());  // the reference is the start of this run
    run->clock->Advance(29 * 60 + 59);           // 23:59:59.5 local
    EXPECT_FALSE(GameData::changeIsItNewDay());
    run->clock->Advance(0.5);  // 00:00:00 local, 16:00 UTC
    EXPECT_TRUE(GameData::changeIsItNewDay());
    EXPECT_FALSE(GameData::changeIsItNewDay());  // at most once a day
    EXPECT_EQ(CodePlayerPrefs::GetInt(GameData::isItNewDay, 9), 0);
    // The reference moves to the present moment, so the next new day is measured from here.
    EXPECT_DOUBLE_EQ(CodePlayerPrefs::GetDouble(GameData::timeStampSaveKey),
                     TimeUtil::GetCurrentTime());
    // 08:00 local time. A day counted in UTC would begin here and wrongly report a second new day.
    run->clock->Advance(8 * 3600);  // UTC midnight is no boundary here
    EXPECT_FALSE(GameData::changeIsItNewDay());
    run->clock->Advance(2 * 86400);  // two days away still counts once
    // Loads the saved reference again, so the new day is found from the save and not just from
    // values in memory.
    GameData::Init();
    EXPECT_TRUE(GameData::changeIsItNewDay());
    EXPECT_FALSE(GameData::changeIsItNewDay());
}

TEST_F(GameDataTest, WheelSpinsAndTheShopVideoTime) {
    EXPECT_EQ(GameData::changeWheelNumberOfFree(), 2);
    GameData::setWheelNumberOfFree(0);
    EXPECT_EQ(GameData::changeWheelNumberOfFree(), -1);  // callers spend only when positive
    EXPECT_EQ(CodePlayerPrefs::GetInt(GameData::WheelNumberOfFree), -1);
    GameData::setShopAdsTime(GameConstance::adsTime);
    // What is kept is the moment the wait ends, in whole seconds, not the 300 seconds themselves.
    EXPECT_EQ(GameData::getShopAdsTime(), int(kStart) + 300);
    EXPECT_EQ(CodePlayerPrefs::GetInt(GameData::shopAdsTime), int(kStart) + 300);
}

TEST_F(GameDataTest, TheOfflineStampIsLoadedAsTicks) {
    const std::string& text = GameData::getOfflineTimeText();
    ASSERT_EQ(text[0], '-');  // the local-time mark is the sign bit
    // The ticks are ten million to the second, so the fraction of half a second survives the way
    // to text and back.
    EXPECT_NEAR(*GameData::OfflineTimeSeconds(text), kStart, 1e-6);
    // 1970-01-01 is 621355968000000000 ticks after 0001-01-01.
    EXPECT_EQ(GameData::OfflineTimeText(0),
              std::to_string(int64_t(621355968000000000ULL | (1ULL << 63))));
    EXPECT_FALSE(GameData::OfflineTimeSeconds("yesterday"));
    // Past what 62 bits of ticks hold (about 4e11 s), and strange clocks, saturate.
    const double last = *GameData::OfflineTimeSeconds(GameData::OfflineTimeText(1e300));
    EXPECT_GT(last, 3.9e11);
    // 9.3e11 s would be near 9.9e18 ticks, more than a signed 64-bit number holds, so without the
    // limit it would run into the sign bit.
    EXPECT_EQ(*GameData::OfflineTimeSeconds(GameData::OfflineTimeText(9.3e11)), last);
    EXPECT_EQ(GameData::OfflineTimeText(std::numeric_limits<double>::infinity()),
              GameData::OfflineTimeText(1e300));
    // A time that is not a number goes to the lower end, the same text as for a time far before
    // the year 1.
    EXPECT_EQ(GameData::OfflineTimeText(std::nan("")), GameData::OfflineTimeText(-1e300));
    EXPECT_LT(*GameData::OfflineTimeSeconds(GameData::OfflineTimeText(-1e300)), -6.2e10);
    CodePlayerPrefs::SetString(GameData::OfflineTime, "garbage");
    GameData::Init();
    // An unreadable stamp is replaced by the present time, so it brings no time away.
    EXPECT_EQ(GameData::getOfflineTimeText(), GameData::OfflineTimeText(kStart));
}

// Runs whose clock moves back between them and within them: a day only moves forward, time
// away counts only past the latest moment seen, cooldowns and boosts run on forward time.
TEST_F(GameDataTest, AClockSetBackBringsNoNewDayNoTimeAwayAndNoLongerBoosts) {
    testutil::TempFolder dir;
    const double today = kStart;  // 23:30:00.5 local
    Restart(today, dir.str());
    EXPECT_FALSE(GameData::RenewDailySpins());
    GameData::setWheelNumberOfFree(0);
    UserData::updateDailyGemReward();
    UserData::addUserLootTimes();
    GameData::setShopAdsTime(GameConstance::adsTime);
    // Ten seconds of play take the boost from 1800 to 1790, and the quit then records kStart + 10
    // as the latest moment seen.
    run->Pump(10);
    GameData::setOfflineTime();  // the quit

    // The day before: still today, spins and gems given, nothing away, the boost and the
    // cooldown where they stood.
    Restart(today - 86400, dir.str());
    EXPECT_TRUE(LogMentions("earlier than the last run saw"));
    EXPECT_EQ(TimeUtil::GetCurrentDay(), TimeUtil::GetCurrentDay(today));
    EXPECT_FALSE(GameData::RenewDailySpins());
    EXPECT_EQ(GameData::getWheelNumberOfFree(), 0);
    UserData::updateDailyGemReward();
    // Asked for twice, yet paid once: the second request falls on the same counted day.
    EXPECT_EQ(UserData::getUserGem(), UserData::dailyGemReward);
    EXPECT_EQ(GameData::GetOfflineTimeToInt(TimeType::Second), 0);
    EXPECT_EQ(UserData::getUserLootTimes(), 1790);
    EXPECT_GT(double(GameData::getShopAdsTime()), TimeUtil::GetCurrentTime());
    // Within the run: time goes on with play, and a jump forward to the real date adds only
    // what has passed.
    for (int frame = 0; frame < 10; ++frame) run->Pump(0.5);
    run->Pump(-3600);
    run->Pump(3600 + 86400);
    // 1790 - 6: the ten half-second frames use 5 s, and the step back and the jump forward account
    // for no more than the one left.
    EXPECT_EQ(UserData::getUserLootTimes(), 1784);
    EXPECT_FALSE(GameData::RenewDailySpins());
    GameData::setOfflineTime();

    // Today again: still no new day.
    Restart(today + 60, dir.str());
    EXPECT_FALSE(GameData::RenewDailySpins());
    EXPECT_EQ(GameData::getWheelNumberOfFree(), 0);
    UserData::updateDailyGemReward();
    EXPECT_EQ(UserData::getUserGem(), UserData::dailyGemReward);
    // Tomorrow: one new day, and time away counts from the latest moment.
    Restart(today + 86400, dir.str());
    // The earlier runs played 10 s and about 6 s, so the latest recorded moment is 16 s after the
    // start of today. The run at today + 60 made no quit stamp and does not shift it.
    EXPECT_NEAR(GameData::GetOfflineTimeToInt(TimeType::Second), 86400 - 16, 1);
    EXPECT_TRUE(GameData::RenewDailySpins());
    EXPECT_EQ(GameData::getWheelNumberOfFree(), GameConstance::WheelNumberOfFree);
    UserData::updateDailyGemReward();
    // Two rewards for two counted days, although five runs were started.
    EXPECT_EQ(UserData::getUserGem(), 2 * UserData::dailyGemReward);
    EXPECT_FALSE(GameData::RenewDailySpins());
}

TEST_F(GameDataTest, AnAbsenceTakenForAnOfflineWindowStaysOwedAcrossAQuit) {
    testutil::TempFolder dir;
    Restart(kStart, dir.str());
    run->Pump(1);
    GameData::setOfflineTime();
    // Two hours away, the window asked for, and a quit four seconds later.
    Restart(kStart + 1 + 7200, dir.str());
    // 600 is the shortest absence that becomes owed. The two hours are above it, so they are saved
    // as well as returned.
    EXPECT_EQ(GameData::TakeOfflineAbsence(600), 7200);
    run->Pump(4);
    GameData::setOfflineTime();
    Restart(kStart + 1 + 7200 + 60, dir.str());
    // The quit came 4 s into the 60, leaving 56 s of new absence. That is short by itself but is
    // added to the 7200 still owed.
    EXPECT_EQ(GameData::TakeOfflineAbsence(600), 7200 + 56);
    EXPECT_EQ(GameData::getOfflineOwed(), 7200 + 56);
    // Short absences alone are not owed; a saved value out of range reads as none.
    GameData::setOfflineOwed(0);
    run->Pump(30);
    // Counts from the previous call, not from the last quit: 30 s, without the 56 already taken.
    EXPECT_EQ(GameData::TakeOfflineAbsence(600), 30);
    EXPECT_EQ(GameData::getOfflineOwed(), 0);
    CodePlayerPrefs::SetInt(GameData::offlineOwedSaveKey, -5);
    EXPECT_EQ(GameData::getOfflineOwed(), 0);
}

}  // namespace
