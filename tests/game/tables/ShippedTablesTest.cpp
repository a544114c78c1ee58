/*
 * Checks the game's shipped tables from the outside in: the scrambled text against its plain
 * source, the dictionaries MetaManager builds from it, the rules between tables, and the pace and
 * size of the numbers. Tests that read the dictionaries call LoadAll first, then look at
 * MetaManager or at the list from MetaDataCheck::Problems. The tests for faults put an altered
 * table in place with Ship, inside a ScopedContext so that loading starts afresh, and search the
 * report for the expected wording.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>

#include "engine/resources/Resources.h"
#include "game/tables/GameConstance.h"
#include "game/tables/MetaDataCheck.h"
#include "game/tables/MetaManager.h"
#include "support/TableFixture.h"

namespace {

class ShippedTables : public TableFixture {
  protected:
    void LoadAll() {
        // The language must be chosen before Init, because texts such as achievement introductions
        // are built while the tables load, in the language selected at that moment.
        SelectEnglish();
        MetaManager::Init();
    }
    // Matches a part of a problem line, so a test can quote just the telling words. An empty list
    // gives false.
    static bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
        for (const auto& p : problems)
            if (p.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(ShippedTables, AreScrambledCopiesOfThePlainSources) {
    for (const auto& table : kShippedTables) {
        SCOPED_TRACE(table);
        const auto shipped = eng::Resources::LoadText("Metas/" + table);
        ASSERT_TRUE(shipped) << "the build did not ship Metas/" << table;
        const std::string source = Source(table);
        ASSERT_FALSE(source.empty());
        // These two searches show that the text is not shipped readable; the comparison after them
        // shows that it is still the right text.
        EXPECT_EQ(shipped->find("@id"), std::string::npos) << "a plain header line is shipped";
        EXPECT_EQ(shipped->find("Generated"), std::string::npos) << "a plain comment is shipped";
        // Scrambling is its own inverse, so applying it to the shipped text must give back the
        // source exactly, line ends included.
        EXPECT_EQ(TableScramble::simplecode(*shipped), source);

        const auto loaded = FMeta::LoadCsv(table);
        const auto plain = FMeta::ParseCsv(source, table);
        // The sizes must be equal before the loop, which tests only the first iterator against its
        // end; with fewer plain rows the second would run past its own.
        ASSERT_EQ(loaded.size(), plain.size());
        for (auto a = loaded.begin(), b = plain.begin(); a != loaded.end(); ++a, ++b) {
            ASSERT_EQ(a->first, b->first);
            ASSERT_EQ(a->second.cells().size(), b->second.cells().size());
            for (size_t i = 0; i < a->second.cells().size(); ++i)
                EXPECT_EQ(a->second.cells()[i].second.text, b->second.cells()[i].second.text);
        }
    }
}

TEST_F(ShippedTables, LoadIntoEveryDictionary) {
    EXPECT_FALSE(MetaManager::IsLoaded());
    LoadAll();
    EXPECT_TRUE(MetaManager::IsLoaded());
    const size_t levels = size_t(GameConstance::maxLevel);
    EXPECT_EQ(MetaManager::defenderMetas().size(), levels);
    // These tables have exactly one row per defender level, so changing maxLevel means changing
    // each of them.
    for (size_t n : {MetaManager::achievementMetas().size(), MetaManager::airdropMetas().size(),
                     MetaManager::buyButtonMetas().size(), MetaManager::droneRewardsMetas().size(),
                     MetaManager::levelupGemMetas().size(), MetaManager::shopSortMetas().size(),
                     MetaManager::spinLevelMetas().size()})
        EXPECT_EQ(n, levels);
    // Levels differ in their number of waves, so only a floor is checked: on average at least two
    // rows per level.
    EXPECT_GE(MetaManager::levelMetas().size(), 2 * levels);
    EXPECT_FALSE(MetaManager::enemyMetas().empty());
    EXPECT_FALSE(MetaManager::spinItemMetas().empty());
    EXPECT_FALSE(MetaManager::leaderBoardMetas().empty());
    EXPECT_EQ(MetaManager::noviceGuideMetas().size(), size_t(MetaDataCheck::GuideSteps));
    // Texts were built in the selected language.
    EXPECT_EQ(MetaManager::achievementMetas().at(3).RewardData[0].Introduce,
              "Obtain 5 defenders of level 3");
}

TEST_F(ShippedTables, HoldTogether) {
    LoadAll();
    const auto problems = MetaDataCheck::Problems();
    // One failure per problem, so a single run lists them all.
    for (const auto& p : problems) ADD_FAILURE() << p;

    std::ostringstream out;
    EXPECT_TRUE(MetaManager::CheckData(out));
    int lines = 0;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) {
        // With position 0, rfind can match only at the start of the line, which makes this a
        // prefix test.
        EXPECT_EQ(line.rfind("ok    table", 0), 0u) << line;
        ++lines;
    }
    // The count catches a table that the report silently leaves out; it has to change when the
    // report gains or loses a line.
    EXPECT_EQ(lines, 13);
}

TEST_F(ShippedTables, CheckDataLoadsOnItsOwnAndReportsLoadFailures) {
    std::ostringstream good;
    EXPECT_TRUE(MetaManager::CheckData(good));  // no language, nothing loaded yet
    EXPECT_TRUE(MetaManager::IsLoaded());

    // The first call left its tables loaded. The new context starts without them, so CheckData has
    // to read the altered spinItem.
    eng::ScopedContext fresh;
    // The x stands where the weight belongs, in the fourth column of the second line, and the
    // expected message names that very spot.
    Ship("spinItem", "@id,type,rarity,weight,rewards\n1,coin,0,x,0\n");
    std::ostringstream bad;
    EXPECT_FALSE(MetaManager::CheckData(bad));
    EXPECT_NE(bad.str().find("FAIL  tables     table \"spinItem\" line 2 column 4"),
              std::string::npos)
        << bad.str();
}

TEST_F(ShippedTables, AmountsOutgrowSixtyFourBitsEarly) {
    LoadAll();
    const BigInteger int64Max(std::numeric_limits<int64_t>::max());
    // Zero means that no such level was found, hence the checks for more than zero below.
    int firstPrice = 0, firstPower = 0;
    for (const auto& [level, d] : MetaManager::defenderMetas()) {
        if (!firstPrice && d.price > int64Max) firstPrice = level;
        if (!firstPower && d.power > int64Max) firstPower = level;
    }
    EXPECT_GT(firstPrice, 0);
    EXPECT_LE(firstPrice, 70);
    EXPECT_GT(firstPower, 0);
    EXPECT_LE(firstPower, 70);
    EXPECT_GT(MetaManager::enemyMetas().at(1120).hp.ToString().size(), 30u);
}

TEST_F(ShippedTables, FirstMinutesAreLively) {
    LoadAll();
    // A new player (2000 coins) can buy the quick-buy defender several times at once.
    const int first = MetaManager::buyButtonMetas().at(1).button;
    EXPECT_EQ(first, 1);
    // Five at once for 2000 coins means a price of at most 400.
    EXPECT_LE(MetaManager::defenderMetas().at(first).price * 5, BigInteger(2000));

    // The boss of level 1 comes within ten minutes even if every wave is played out to the
    // end of a long path (2400 units) with a result window of 10 s between waves.
    double seconds = 0;
    const LevelMeta& wave1 = MetaManager::levelMetas().at(LevelMeta::getId(1, 1));
    // The last wave is the boss wave, so the loop stops before it and adds up only the time until
    // the boss appears.
    for (int wave = 1; wave < wave1.waveCount; ++wave) {
        const LevelMeta& w = MetaManager::levelMetas().at(LevelMeta::getId(1, wave));
        const EnemyMeta& walker = MetaManager::enemyMetas().at(w.enemyId1);
        // Each enemy adds 120 units of walking, then one whole path and the pause follow. Six
        // enemies at speed 100 would give 7.2 + 24 + 10 = 41.2 seconds.
        seconds +=
            (w.enemyCount1 + w.enemyCount2) * 120.0 / walker.speed + 2400.0 / walker.speed + 10.0;
        // A second kind of enemy adds a whole path at its own speed; its id is looked up only when
        // the wave has some.
        if (w.enemyCount2 > 0) seconds += 2400.0 / MetaManager::enemyMetas().at(w.enemyId2).speed;
    }
    EXPECT_LT(seconds, 600.0);
}

// Breaks one shipped table and expects the check to name the fault.
TEST_F(ShippedTables, CheckNamesBrokenRules) {
    struct Case {
        const char* table;
        // The comma ends the id, so "5," finds row 5 but not row 50.
        const char* linePrefix;  // the line to replace
        const char* newLine;
        const char* problem;
    };
    // Each new line breaks one rule. In spinLevel, row 9 becomes 5,4,3,3, so rarity 1 with 4 falls
    // below rarity 0 with 5. A line starting with # is a comment to the parser, which in effect
    // deletes the row.
    const std::vector<Case> cases = {
        {"level", "102,", "102,1,2,3,1,0,501,0", "level: row 102 has no enemies"},
        {"level", "201,", "201,2,1,3,777,6,502,0", "level: row 201 enemyId1 777 does not exist"},
        {"level", "103,", "103,1,3,3,1,1,1,0", "the boss wave 3 of level 1 has no boss"},
        {"level", "403,", "# no such wave", "level: level 4 has no wave 3"},
        {"level", "101,", "101,1,1,1,1,6,501,0", "level: level 1 has 1 waves"},
        {"airdrop", "5,", "5,121,0", "airdrop: row 5 out1 = 121 is not a defender level"},
        {"buyButton", "30,", "30,29",
         "buyButton: row 30 sells level 29, which the shop does not sell for coins"},
        {"defender", "7,", "7,1.00,1,0|0,1,1,5,defender_007",
         "defender: level 7 deals less than two of level 6"},
        {"spinLevel", "9,", "9,5,4,3,3", "spinLevel: row 9 rarity 1 is below rarity 0"},
        {"spinItem", "1,", "1,coin,0,-30.0,0.0", "spinItem: 1 has a negative weight"},
        {"leaderBoard", "1,", "1,120,Upstart,120,5,50,13",
         "leaderBoard: position 1 portrait 13 does not exist"},
        {"noviceGuide", "3,", "3,0,NoviceGuideMissing,-80|-60|380|200,4",
         "noviceGuide: step 3 text \"NoviceGuideMissing\" is missing from lang/en"},
        {"noviceGuide", "7,", "# gone", "noviceGuide: no row for step 7"},
        {"levelupGem", "120,", "# gone", "levelupGem: no row for defender level 120"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.newLine);
        // A context for each case, so tables loaded for the case before do not hide this one's
        // fault.
        eng::ScopedContext run;
        std::string text = Source(c.table), changed;
        std::istringstream in(text);
        bool replaced = false;
        for (std::string line; std::getline(in, line);) {
            if (!replaced && line.rfind(c.linePrefix, 0) == 0) {
                line = c.newLine;
                replaced = true;
            }
            changed += line + "\n";
        }
        // If a row is renumbered, the table would go out unbroken; stopping here tells that apart
        // from a check that misses the fault.
        ASSERT_TRUE(replaced);
        Ship(c.table, changed);
        LoadAll();
        const auto problems = MetaDataCheck::Problems();
        EXPECT_TRUE(Mentions(problems, c.problem)) << "problems:\n"
                                                   << [&] {
                                                          std::string all;
                                                          for (const auto& p : problems)
                                                              all += p + "\n";
                                                          return all;
                                                      }();
        // The file outlives the context, so without this the next case would load this broken
        // table as well.
        std::filesystem::remove(m_dir / "Metas" / (std::string(c.table) + ".txt"));
    }
}

}  // namespace
