/*
 * Checks that the loaded tables are complete and agree with one another, and prints the result.
 * Run selects a language if none is set, loads the tables if needed, prints a summary of each and
 * then the list from Problems. The checks share that one list and append to it without stopping at
 * the first fault, so one run shows many problems. They read the tables through MetaManager and
 * change nothing there, so their order decides only the order of the messages. Rows that refer to
 * other rows are looked up first, and a missing one is reported or passed over rather than read.
 */
#include "game/tables/MetaDataCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>

#include "engine/resources/Resources.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/core/KeyValueText.h"
#include "game/core/TutorialStep.h"
#include "game/tables/GameConstance.h"
#include "game/tables/MetaDataError.h"
#include "game/tables/MetaManager.h"

namespace {

using Problems = std::vector<std::string>;

template <class... A>
void Report(Problems& out, fmt::format_string<A...> f, A&&... args) {
    out.push_back(fmt::format(f, std::forward<A>(args)...));
}

// The defender table itself decides what a level is, not maxLevel. A level missing there is
// therefore also reported by tables that refer to it.
bool IsDefenderLevel(int id) {
    return MetaManager::defenderMetas().contains(id);
}

// Expected damage per second of one defender, counting the second hit of the double skill.
double ExpectedDps(const DefenderMeta& d) {
    // Only the double skill adds damage; slow and freeze count as nothing. Power 10, cd 0.5 and a
    // double chance of 0.2 give 10 / 0.5 * 1.2 = 24.
    const double bonus = d.skill == DefenderMeta::SkillDouble ? d.skillValue : 0.0;
    return d.power.ToDouble() / d.cd * (1.0 + bonus);
}

// Tables keyed by defender level (or by the best one so far) have a row for every level.
template <class T>
void CheckEveryDefenderLevel(const MetaDict<T>& dict, Problems& p) {
    // Checks both directions: the first loop finds levels without a row, the second finds rows
    // whose id is no defender level, such as a stray 0.
    for (int level = 1; level <= GameConstance::maxLevel; ++level)
        if (!dict.contains(level))
            Report(p, "{}: no row for defender level {}", dict.table(), level);
    for (const auto& [id, row] : dict)
        if (!IsDefenderLevel(id)) Report(p, "{}: row {} is not a defender level", dict.table(), id);
}

// The table, row and column serve only the message; the level alone is tested.
void CheckNamedLevel(const std::string& table, int row, const char* column, int level,
                     Problems& p) {
    if (!IsDefenderLevel(level))
        Report(p, "{}: row {} {} = {} is not a defender level", table, row, column, level);
}

void CheckDefenders(Problems& p) {
    const auto& defenders = MetaManager::defenderMetas();
    int expected = 1;
    const DefenderMeta* previous = nullptr;
    // Rows are visited in table order, so rows out of order are reported as well as gaps.
    // Expectation restarts from the id just seen, so one gap gives one message: ids 1, 2, 4, 5
    // report only row 4.
    for (const auto& [id, d] : defenders) {
        if (id != expected) Report(p, "defender: row {} where level {} was expected", id, expected);
        expected = id + 1;
        // Written as a negated comparison so that a NaN is reported too, which cd <= 0 would let
        // through.
        if (!(d.cd > 0)) Report(p, "defender: level {} cd {} is not positive", id, d.cd);
        if (d.power.Sign() <= 0) Report(p, "defender: level {} has no power", id);
        if (d.price.Sign() <= 0) Report(p, "defender: level {} has no price", id);
        if (d.gem <= 0) Report(p, "defender: level {} gem price {} is not positive", id, d.gem);
        if (d.skill < 0 || d.skill > 3)
            Report(p, "defender: level {} skill {} is unknown", id, d.skill);
        if (d.skillValue < 0 || d.skillValue > 1)
            Report(p, "defender: level {} skill chance {} is outside 0..1", id, d.skillValue);
        if (d.prefab.empty()) Report(p, "defender: level {} has no prefab", id);
        // The first row has nothing to be compared with. For the others, a level after one with an
        // expected 20 damage per second needs at least 40, and its price must be strictly higher.
        if (previous) {
            // Merging two defenders must never weaken the board.
            if (ExpectedDps(d) < 2.0 * ExpectedDps(*previous))
                Report(p, "defender: level {} deals less than two of level {}", id, id - 1);
            if (d.price <= previous->price)
                Report(p, "defender: level {} is not dearer than level {}", id, id - 1);
        }
        previous = &d;
    }
    // Catches levels missing at the end, which the loop cannot notice: ids 1 to 118 have no gap,
    // yet two rows are lacking.
    if (defenders.size() != size_t(GameConstance::maxLevel))
        Report(p, "defender: {} rows, {} levels expected", defenders.size(),
               GameConstance::maxLevel);
}

void CheckEnemies(Problems& p) {
    for (const auto& [id, e] : MetaManager::enemyMetas()) {
        if (e.hp.Sign() <= 0) Report(p, "enemy: {} has no hit points", id);
        if (!(e.speed > 0)) Report(p, "enemy: {} speed {} is not positive", id, e.speed);
        if (e.money.Sign() <= 0) Report(p, "enemy: {} pays nothing", id);
        if (e.prefab.empty()) Report(p, "enemy: {} has no prefab", id);
        if (id <= 0) Report(p, "enemy: id {} is not positive", id);
    }
}

void CheckLevels(Problems& p) {
    const auto& levels = MetaManager::levelMetas();
    const auto& enemies = MetaManager::enemyMetas();
    // The first pass judges each row by itself. The id must repeat the level and wave cells, so
    // level 12 wave 3 has to be row 1203.
    for (const auto& [id, w] : levels) {
        if (id != LevelMeta::getId(w.level, w.wave))
            Report(p, "level: row {} says level {} wave {}", id, w.level, w.wave);
        if (w.level < 1 || w.level > GameConstance::maxLevel)
            Report(p, "level: row {} has level {} outside 1..{}", id, w.level,
                   GameConstance::maxLevel);
        if (w.wave < 1 || w.wave > w.waveCount)
            Report(p, "level: row {} wave {} is outside 1..{}", id, w.wave, w.waveCount);
        // Each count is tested for a negative value as well as the sum, because 5 and -1 would
        // still add up to a positive number.
        if (w.enemyCount1 < 0 || w.enemyCount2 < 0 || w.enemyCount1 + w.enemyCount2 < 1)
            Report(p, "level: row {} has no enemies", id);
        // The spawner reads the first group's row even for an empty group.
        if (!enemies.contains(w.enemyId1))
            Report(p, "level: row {} enemyId1 {} does not exist", id, w.enemyId1);
        // An empty second group may name an enemy that does not exist, unlike the first.
        if (w.enemyCount2 > 0 && !enemies.contains(w.enemyId2))
            Report(p, "level: row {} enemyId2 {} does not exist", id, w.enemyId2);
    }
    BigInteger previousToughest;
    // The second pass goes by level rather than by row, which is how absent waves show up. Wave 1
    // supplies the wave count that the level's other rows must repeat.
    for (int level = 1; level <= GameConstance::maxLevel; ++level) {
        const LevelMeta* first = levels.find(LevelMeta::getId(level, 1));
        // Skipping leaves previousToughest alone, so the next level is compared with the last one
        // that had a wave 1.
        if (!first) {
            Report(p, "level: level {} has no wave 1", level);
            continue;
        }
        const int count = first->waveCount;
        if (count < 2) Report(p, "level: level {} has {} waves, at least 2 expected", level, count);
        BigInteger toughest;
        // Wave numbers have only two digits in the id: level 5 wave 100 would be 600, which lies
        // in the range of level 6. Stopping at 99 keeps the lookups within the level, whatever
        // count the table gives.
        for (int wave = 1; wave <= count && wave < 100; ++wave) {
            const LevelMeta* w = levels.find(LevelMeta::getId(level, wave));
            if (!w) {
                Report(p, "level: level {} has no wave {}", level, wave);
                continue;
            }
            if (w->waveCount != count)
                Report(p, "level: level {} wave {} says {} waves, wave 1 says {}", level, wave,
                       w->waveCount, count);
            // Only groups that spawn something count towards the level's highest hit points. An
            // unknown enemy is passed over here because the first pass has already reported it.
            for (const auto& [enemyId, n] :
                 {std::pair{w->enemyId1, w->enemyCount1}, {w->enemyId2, w->enemyCount2}})
                if (n > 0)
                    if (const EnemyMeta* e = enemies.find(enemyId); e && e->hp > toughest)
                        toughest = e->hp;
            // Either group may supply the boss, but it needs both an id above 1000 and a count
            // above 0. A boss id with count 0 does not satisfy the check.
            if (wave == count && !(w->enemyId1 > EnemyMeta::BossIdAbove && w->enemyCount1 > 0) &&
                !(w->enemyId2 > EnemyMeta::BossIdAbove && w->enemyCount2 > 0))
                Report(p, "level: the boss wave {} of level {} has no boss (enemy id above {})",
                       wave, level, EnemyMeta::BossIdAbove);
        }
        // Looks at the row directly after the last wave: with 10 waves, level 5 must have no row
        // 511.
        if (levels.contains(LevelMeta::getId(level, count + 1)))
            Report(p, "level: level {} has a wave after its last wave {}", level, count);
        // Compares the toughest single enemy, not the total of a level. Equal hit points are
        // accepted; only a drop is reported.
        if (toughest < previousToughest)
            Report(p, "level: level {} is easier than level {}", level, level - 1);
        previousToughest = toughest;
    }
}

void CheckBestLevelTables(Problems& p) {
    CheckEveryDefenderLevel(MetaManager::shopSortMetas(), p);
    CheckEveryDefenderLevel(MetaManager::buyButtonMetas(), p);
    CheckEveryDefenderLevel(MetaManager::airdropMetas(), p);
    CheckEveryDefenderLevel(MetaManager::droneRewardsMetas(), p);
    CheckEveryDefenderLevel(MetaManager::spinLevelMetas(), p);
    CheckEveryDefenderLevel(MetaManager::levelupGemMetas(), p);
    CheckEveryDefenderLevel(MetaManager::achievementMetas(), p);

    const auto& shop = MetaManager::shopSortMetas();
    for (const auto& [best, row] : MetaManager::buyButtonMetas()) {
        // The shop row lists its offers downwards from the best level, so the distance d is the
        // index: best 10 and button 7 read entry 3, which must be "M".
        CheckNamedLevel("buyButton", best, "button", row.button, p);
        // The quick-buy button sells for coins: the shop must offer that level for coins too.
        const int d = best - row.button;
        const ShopSortMeta* offers = shop.find(best);
        // The negative case has to come first, because d is converted to size_t for the index
        // below. A missing shop row is left to the completeness check above.
        if (d < 0)
            Report(p, "buyButton: row {} sells level {}, above the best level", best, row.button);
        else if (offers && d < int(offers->MAX.size()) && offers->MAX[size_t(d)] != "M")
            Report(p, "buyButton: row {} sells level {}, which the shop does not sell for coins",
                   best, row.button);
    }
    for (const auto& [best, row] : shop) {
        if (row.MAX.size() != ShopSortMeta::Columns.size())
            Report(p, "shopSort: row {} is not 9 entries", best);
        // Two or more "AD" entries are reported; none or one is accepted.
        if (int ads = int(std::count(row.MAX.begin(), row.MAX.end(), "AD")); ads > 1)
            Report(p, "shopSort: row {} has {} video offers; they share one cooldown", best, ads);
    }
    for (const auto& [best, row] : MetaManager::airdropMetas()) {
        CheckNamedLevel("airdrop", best, "out1", row.out1, p);
        // 0 in out2 means there is no second choice, so it is not looked up as a level.
        if (row.out2 != 0) CheckNamedLevel("airdrop", best, "out2", row.out2, p);
        if (row.out1 > best || row.out2 > best)
            Report(p, "airdrop: row {} drops a level above the best level", best);
    }
    for (const auto& [best, row] : MetaManager::droneRewardsMetas()) {
        CheckNamedLevel("droneRewards", best, "reward", row.reward, p);
        if (row.reward > best)
            Report(p, "droneRewards: row {} delivers a level above the best level", best);
    }
    // The index into spins is the rarity. Levels may stay equal from one rarity to the next but
    // not fall: 3, 3, 5 passes, while 3, 2, 5 reports rarity 1.
    for (const auto& [best, row] : MetaManager::spinLevelMetas())
        for (size_t r = 0; r < row.spins.size(); ++r) {
            CheckNamedLevel("spinLevel", best, "spin", row.spins[r], p);
            if (r > 0 && row.spins[r] < row.spins[r - 1])
                Report(p, "spinLevel: row {} rarity {} is below rarity {}", best, r, r - 1);
        }
    // Zero gems are allowed here and in the achievement steps below; only negative amounts are
    // reported.
    for (const auto& [level, row] : MetaManager::levelupGemMetas())
        if (row.gem < 0) Report(p, "levelupGem: level {} grants {} gems", level, row.gem);
    for (const auto& [level, row] : MetaManager::achievementMetas())
        for (const AchieveData& step : row.RewardData)
            if (step.RewardNum < 0)
                Report(p, "achievement: level {} step {} pays {}", level, step.TaskNum,
                       step.RewardNum);
}

void CheckWheel(Problems& p) {
    static const std::set<std::string> kTypes = {"coin", "plant", "gem", "speedup", "drone"};
    bool common = false, rare = false;
    double total = 0;
    for (const auto& [id, item] : MetaManager::spinItemMetas()) {
        if (!kTypes.count(item.type))
            Report(p, "spinItem: {} has the unknown type \"{}\"", id, item.type);
        if (item.rarity < 0 || item.rarity > 3)
            Report(p, "spinItem: {} rarity {} is outside 0..3", id, item.rarity);
        if (item.weight < 0) Report(p, "spinItem: {} has a negative weight", id);
        // Rows of type "coin" and "drone" are left out, so their rewards cell may be 0.
        if ((item.type == "gem" || item.type == "speedup" || item.type == "plant") &&
            !(item.rewards > 0))
            Report(p, "spinItem: {} ({}) rewards nothing", id, item.type);
        // Rarities 0 and 3 must each occur at least once, while 1 and 2 may be absent.
        common = common || item.rarity == 0;
        rare = rare || item.rarity == 3;
        total += item.weight;
    }
    if (!common) Report(p, "spinItem: no row of rarity 0");
    if (!rare) Report(p, "spinItem: no row of rarity 3");
    // Single rows may have weight 0 as long as the sum stays above 0. The negated test also
    // reports a NaN sum.
    if (!(total > 0)) Report(p, "spinItem: the weights add up to {}", total);
}

void CheckLeaderBoard(Problems& p) {
    const auto& rivals = MetaManager::leaderBoardMetas();
    if (rivals.empty()) Report(p, "leaderBoard: no rivals");
    std::set<std::string> names;
    // Positions count from 0, unlike defender levels. As there, a gap is reported once.
    int expected = 0;
    const LeaderBoardMeta* above = nullptr;
    for (const auto& [id, r] : rivals) {
        if (id != expected)
            Report(p, "leaderBoard: row {} where position {} was expected", id, expected);
        expected = id + 1;
        // insert reports whether the name is new, so the second holder of a name is the one
        // reported.
        if (r.Name.empty() || !names.insert(r.Name).second)
            Report(p, "leaderBoard: position {} has an empty or repeated name \"{}\"", id, r.Name);
        if (r.HeadIcon < 1 || r.HeadIcon > MetaDataCheck::PortraitCount)
            Report(p, "leaderBoard: position {} portrait {} does not exist", id, r.HeadIcon);
        if (!IsDefenderLevel(r.UserLv))
            Report(p, "leaderBoard: position {} level {} is not a defender level", id, r.UserLv);
        if (r.Check < 1 || r.Check > GameConstance::maxLevel)
            Report(p, "leaderBoard: position {} level {} does not exist", id, r.Check);
        // Wave 1 of the rival's level tells how many waves that level has. The null test comes
        // first because a missing level leaves w without a row to read.
        if (const LevelMeta* w = MetaManager::levelMetas().find(LevelMeta::getId(r.Check, 1));
            !w || r.Checkpoint < 1 || r.Checkpoint > w->waveCount)
            Report(p, "leaderBoard: position {} wave {}-{} does not exist", id, r.Check,
                   r.Checkpoint);
        if (r.Progres < 0 || r.Progres > 100)
            Report(p, "leaderBoard: position {} progress {}", id, r.Progres);
        // Each position must be no better than the one above it in level and in defender level.
        // Waves are compared only within the same level: below 12-3, 12-4 is reported but 11-9 is
        // fine.
        if (above && (r.Check > above->Check || r.UserLv > above->UserLv ||
                      (r.Check == above->Check && r.Checkpoint > above->Checkpoint)))
            Report(p, "leaderBoard: position {} is ahead of position {}", id, id - 1);
        above = &r;
    }
}

// A missing language file gives one message here and an empty table, so CheckGuide then also
// reports each step's text as missing from that language.
std::map<std::string, std::string> LanguageTable(const std::string& lang, Problems& p) {
    const auto text = eng::Resources::LoadText("lang/" + lang, {".txt"});
    if (!text) {
        Report(p, "noviceGuide: language text lang/{}.txt not found", lang);
        return {};
    }
    return KeyValueText::Parse(*text, true);
}

void CheckGuide(Problems& p) {
    const auto& steps = MetaManager::noviceGuideMetas();
    // The language texts are read once before the loop, since each step is looked up in all of
    // them.
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> texts;
    for (const std::string& lang : GameLocalizationWrap::ShippedLanguages())
        texts.emplace_back(lang, LanguageTable(lang, p));
    for (int step = TutorialStep::BuyFirst; step <= MetaDataCheck::GuideSteps; ++step) {
        const NoviceGuideMeta* row = steps.find(step);
        if (!row) {
            Report(p, "noviceGuide: no row for step {}", step);
            continue;
        }
        for (const auto& [lang, table] : texts)
            if (!table.count(row->describe))
                Report(p, "noviceGuide: step {} text \"{}\" is missing from lang/{}", step,
                       row->describe, lang);
        // Steps without their own hole need a size to cut one.
        if (row->type == 0 && (row->guideValues[2] <= 0 || row->guideValues[3] <= 0))
            Report(p, "noviceGuide: step {} has an empty hole", step);
    }
}

template <class T>
std::string Summary(const MetaDict<T>& dict) {
    // Must come first, as front() needs at least one row. The name is padded to 13 characters so
    // that the row counts line up.
    if (dict.empty()) return fmt::format("{:<13} 0 rows", dict.table());
    int lo = dict.front().first, hi = lo;
    // Rows keep file order, so the lowest and highest id can stand anywhere and the whole table is
    // scanned.
    for (const auto& [id, row] : dict) {
        lo = std::min(lo, id);
        hi = std::max(hi, id);
    }
    return fmt::format("{:<13} {} rows, ids {}..{}", dict.table(), dict.size(), lo, hi);
}

}  // namespace

// In this member function the plain name Problems means the function itself, hence ::Problems for
// the list type.
std::vector<std::string> MetaDataCheck::Problems() {
    ::Problems p;
    CheckDefenders(p);
    CheckEnemies(p);
    CheckLevels(p);
    CheckBestLevelTables(p);
    CheckWheel(p);
    CheckLeaderBoard(p);
    CheckGuide(p);
    return p;
}

bool MetaDataCheck::Run(std::ostream& out) {
    try {
        // The language has to be chosen before Init, because AchieveData builds its Introduce text
        // while the tables load. A language that is already selected is kept.
        if (GameLocalizationWrap::CurrentLanguage().empty() &&
            GameLocalizationWrap::LoadLanguageResource("en"))
            GameLocalizationWrap::SelectLanguage("en");
        if (!MetaManager::IsLoaded()) MetaManager::Init();
    } catch (const MetaDataError& e) {
        // A table that cannot be read ends the run with this single message, as the checks need
        // all tables loaded.
        out << "FAIL  tables     " << e.what() << '\n';
        return false;
    }
    // These "ok" lines say only that a table was loaded; faults in its contents follow as "FAIL"
    // lines.
    for (const std::string& line :
         {Summary(MetaManager::achievementMetas()), Summary(MetaManager::airdropMetas()),
          Summary(MetaManager::buyButtonMetas()), Summary(MetaManager::defenderMetas()),
          Summary(MetaManager::droneRewardsMetas()), Summary(MetaManager::enemyMetas()),
          Summary(MetaManager::levelMetas()), Summary(MetaManager::levelupGemMetas()),
          Summary(MetaManager::shopSortMetas()), Summary(MetaManager::spinItemMetas()),
          Summary(MetaManager::spinLevelMetas()), Summary(MetaManager::leaderBoardMetas()),
          Summary(MetaManager::noviceGuideMetas())})
        out << "ok    table      " << line << '\n';
    const auto problems = Problems();
    for (const std::string& problem : problems) out << "FAIL  tables     " << problem << '\n';
    // The result is true only when the tables loaded and no check added a message.
    return problems.empty();
}
