// Writes the plain game tables (assets/tables/*.csv) from the balance formulas below, and
// plays a simulated greedy player through them to show the pacing. The formulas and the
// reasons for them are explained in assets/tables/README.md; change them here, regenerate,
// and commit the tables together with this file.
//
//   table_gen <dir>             write every table into <dir>
//   table_gen --check <dir>     exit 1 when a table in <dir> differs from the formulas
//   table_gen --simulate [path-length [coverage]]
//                               print the simulated progression; exit 1 when the game
//                               cannot be finished
//   table_gen --curve           the simulated seconds of play to every level, one
//                               "LEVEL SECONDS" line each, for the balance gates
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"

namespace {

// The family and enemy kind tables hold twelve entries for ten levels each, exactly enough for
// 120; a higher limit needs more entries there.
constexpr int kMaxLevel = 120;

// ---- balance ---------------------------------------------------------------------------
// Damage per second of one defender of level k: DPS(k) = kDpsBase * kDpsGrowth^(k-1).
// Above 2, so merging two defenders into one never weakens the board and frees a cell.
constexpr double kDpsBase = 4.0;
constexpr double kDpsGrowth = 2.12;
// Base coin price: price(k) = kPriceBase * kPriceGrowth^(k-1). Below 2: a higher level
// bought outright is a little cheaper than the two lower ones it replaces.
constexpr double kPriceBase = 100.0;
constexpr double kPriceGrowth = 1.95;
// Enemy hit points follow the defender of the same level, with a slow extra ramp so that
// late levels ask for a fuller board: hp(L) = factor * DPS(L) * kHpRamp^min(L-1, kRampLevels).
constexpr double kHpRegular = 2.5;
constexpr double kHpElite = 8.0;
constexpr double kHpBoss = 25.0;
constexpr double kHpRamp = 1.0075;
// The ramp stops at kRampLevels so that the last levels stay within reach of a board that
// can no longer merge past the highest level.
constexpr int kRampLevels = 90;
// Coins per kill follow the prices a little slower, so each level pays for a slowly
// shrinking share of the next defender level: money(L) = factor * kMoneyGrowth^(L-1).
constexpr double kMoneyRegular = 5.0;
constexpr double kMoneyElite = 20.0;
constexpr double kMoneyBoss = 125.0;
constexpr double kMoneyGrowth = 1.90;
// Between these levels coins fall behind the prices by a further factor kMoneyDip, evenly in
// log terms; the first hour keeps its pace, and from the middle of the game on a purchase
// costs more minutes of play, which is what an 8-hour return pays in.
constexpr double kMoneyDipFrom = 20, kMoneyDipTo = 45, kMoneyDip = 0.15;
double MoneyDip(int level) {
    const double f = std::clamp((level - kMoneyDipFrom) / (kMoneyDipTo - kMoneyDipFrom), 0.0, 1.0);
    return std::pow(kMoneyDip, f);
}

// Skill pattern by level: none, slow, double, freeze, repeating.
int SkillOf(int k) {
    return (k - 1) % 4;
}
// Skill chances rise in whole steps of one per `per` levels.
int Steps(int k, int per) {
    return k / per;
}
double SkillPercent(int k) {
    switch (SkillOf(k)) {
        case 1:
            return 15.0 + Steps(k, 8);  // slow
        case 2:
            return 10.0 + Steps(k, 10);  // double hit
        case 3:
            return 4.0 + Steps(k, 24);  // freeze
        default:
            return 0.0;
    }
}

// Twelve families of ten levels; each has its own look and attack rhythm.
struct Family {
    const char* name;
    double cd;
};
constexpr std::array<Family, 12> kFamilies = {{{"slinger", 1.0},
                                               {"archer", 0.9},
                                               {"spearman", 1.1},
                                               {"crossbow", 0.8},
                                               {"catapult", 1.2},
                                               {"knight", 0.9},
                                               {"mage", 1.0},
                                               {"ranger", 0.8},
                                               {"cannon", 1.2},
                                               {"paladin", 0.9},
                                               {"sorcerer", 1.0},
                                               {"dragoon", 0.8}}};
// k must lie in 1 to kMaxLevel, since the index is not checked. Levels 1 to 10 give entry 0, level
// 11 gives entry 1 and level 120 gives entry 11.
const Family& FamilyOf(int k) {
    return kFamilies[size_t((k - 1) / 10)];
}

// Enemy looks change every ten levels; walkers, brutes and runners differ in speed.
struct EnemyKind {
    const char* name;
    double spd;  // path units per frame at 60 frames per second
};
constexpr std::array<EnemyKind, 12> kEnemyKinds = {{{"goblin", 1.0},
                                                    {"wolf", 1.2},
                                                    {"orc", 0.9},
                                                    {"skeleton", 1.0},
                                                    {"spider", 1.25},
                                                    {"troll", 0.85},
                                                    {"bandit", 1.1},
                                                    {"golem", 0.8},
                                                    {"wraith", 1.2},
                                                    {"ogre", 0.85},
                                                    {"demon", 1.1},
                                                    {"lich", 1.0}}};
const EnemyKind& KindOf(int level) {
    return kEnemyKinds[size_t((level - 1) / 10)];
}
constexpr double kEliteSpd = 0.8;
constexpr double kBossSpd = 0.5;
// Regular enemies use their level as id, so the two bases must stay more than kMaxLevel apart from
// each other and from zero; overlapping ids would overwrite entries in the enemy map that Build
// fills.
constexpr int kEliteIdBase = 500;
constexpr int kBossIdBase = 1000;

int WaveCount(int level) {
    return level <= 3 ? 3 : level <= 15 ? 4 : level <= 50 ? 5 : level <= 90 ? 6 : 7;
}
// Regular enemies of a normal wave, and elites after them (from wave 2, one more every
// 60 levels). From level 13 on, waves grow by one walker every two levels: a level takes
// longer to play through whatever the board, so a few minutes a day cannot finish the game
// in a month however much the time away pays.
int RegularCount(int level, int wave) {
    return 5 + wave + level / 8 + std::max(0, level - 12) / 2;
}
int EliteCount(int level, int wave) {
    return wave == 1 ? 0 : 1 + level / 60;
}

// How far below the best level the first coin offer of the shop sits; the levels between
// are the video offer, the gem offer and locked.
int CoinGap(int best) {
    if (best <= 3) return 0;
    if (best <= 6) return 1;
    if (best <= 10) return 2;
    if (best <= 35) return 3;
    return 4;
}
// Automatic defenders come this many levels below the best one.
int AutoGap(int best) {
    if (best <= 5) return 2;
    if (best <= 10) return 3;
    if (best <= 20) return 4;
    if (best <= 35) return 5;
    if (best <= 55) return 6;
    if (best <= 80) return 7;
    return 8;
}

// This is the exact curve. The damage a defender really deals comes from its rounded power through
// ExpectedDps and is usually a little higher.
double Dps(int k) {
    return kDpsBase * std::pow(kDpsGrowth, k - 1);
}

// ---- numbers as table text ---------------------------------------------------------------

// v rounded up to `sig` significant digits, as decimal integer text (any size).
std::string CeilSig(double v, int sig = 4) {
    // Amounts below 1 become 1, so no price, reward or hit point total is written as 0; this also
    // keeps log10 away from zero.
    if (v < 1) return "1";
    const int e = int(std::floor(std::log10(v)));
    // Numbers with at most sig digits are simply rounded up to a whole number, 8.48 to 9. The 1e-9
    // keeps floating-point noise just above a whole number from adding one.
    if (e < sig) return std::to_string((long long)std::ceil(v - 1e-9));
    const double scale = std::pow(10.0, e - sig + 1);
    // Only the leading digits pass through an integer; the rest are appended as zeros, so values
    // far beyond 64 bits still work. 123456 gives a scale of 100, a mantissa of 1235 and the text
    // 123500. A mantissa that rounds up to 10000 also reads correctly: 99999 becomes 100000.
    long long mant = (long long)std::ceil(v / scale - 1e-9);
    return std::to_string(mant) + std::string(size_t(e - sig + 1), '0');
}
// Later formulas and the simulation read numbers back from their table text, so they work with the
// rounded values that the tables contain.
double Value(const std::string& decimal) {
    return std::stod(decimal);
}

std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}
// The zero padding gives names of equal width, 7 becoming 007, so they sort in level order.
std::string Pad3(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", n);
    return buf;
}
std::string Pad2(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// ---- the model ---------------------------------------------------------------------------

struct Defender {
    int id;
    double cd;
    int skill;
    double skillPercent;
    // These amounts are kept as decimal text because they outgrow 64-bit integers: the price of
    // level 120 has 37 digits.
    std::string power, offline, price;
    int gem;
    std::string prefab;
    // Average damage per second: power once every cd seconds, raised by the double-hit chance.
    // Slow and freeze add nothing here, so the balance and the simulation give them no credit.
    double ExpectedDps() const {
        return Value(power) / cd * (1.0 + (skill == 2 ? skillPercent / 100.0 : 0.0));
    }
};
struct Enemy {
    int id;
    std::string hp;
    double spd;
    std::string money;
    std::string prefab;
};
// Two groups that PlayWave sends in order: all of enemyId1 first, then all of enemyId2. A count of
// 0 leaves the second group out.
struct Wave {
    int level, wave, waveCount, enemyId1, enemyCount1, enemyId2, enemyCount2;
};
// The index is the distance below the best level: max[0] is the offer for the best level itself
// and max[8] for the one eight below.
struct ShopRow {
    std::array<std::string, 9> max;
};
struct SpinItem {
    int id;
    const char* type;
    int rarity;
    double weight, rewards;
};
// check is the level a rival has reached and checkpoint a wave inside it, from 1 to
// WaveCount(check). MakeRivals keeps check and userLv from rising as the id grows.
struct Rival {
    int id, userLv;
    std::string name;
    int check, checkpoint, progres, headIcon;
};
struct GuideStep {
    int step, type;
    // The four numbers are joined with | because a comma would split them into separate columns.
    std::string describe, vector4;
    int nextID;
};

// All numbers after rounding, shared by Tables and Sim so that the simulated game uses what is
// written out. Vectors with one entry per level hold level k at index k-1, while enemies are found
// by id.
struct Model {
    std::vector<Defender> defenders;  // index k-1
    std::map<int, Enemy> enemies;
    std::vector<Wave> waves;
    std::vector<ShopRow> shop;  // index best-1
    std::vector<int> buyButton, out1, out2, droneReward, levelupGem;
    std::vector<std::array<int, 4>> spinLevel;
    std::vector<std::array<int, 5>> achievement;
    std::vector<SpinItem> spinItems;
    std::vector<Rival> rivals;
    std::vector<GuideStep> guide;
};

// Declared ahead because Build calls it, while its generator and body stand further down.
std::vector<Rival> MakeRivals();

Model Build() {
    Model m;
    for (int k = 1; k <= kMaxLevel; ++k) {
        Defender d;
        d.id = k;
        d.cd = FamilyOf(k).cd;
        d.skill = SkillOf(k);
        d.skillPercent = SkillPercent(k);
        const double bonus = d.skill == 2 ? d.skillPercent / 100.0 : 0.0;
        double target = Dps(k);
        // Rounding never lets a merge lose damage.
        if (!m.defenders.empty())
            target = std::max(target, 2.0 * m.defenders.back().ExpectedDps() * 1.0001);
        d.power = CeilSig(target * d.cd / (1.0 + bonus));
        d.price = CeilSig(kPriceBase * std::pow(kPriceGrowth, k - 1), 3);
        d.offline = CeilSig(Value(d.price) / 20.0, 3);
        d.gem = 5 + 5 * ((k - 1) / 10);
        d.prefab = "defender_" + Pad3(k);
        m.defenders.push_back(d);
    }
    for (int level = 1; level <= kMaxLevel; ++level) {
        const double ramp = std::pow(kHpRamp, std::min(level - 1, kRampLevels));
        const double money = std::pow(kMoneyGrowth, level - 1) * MoneyDip(level);
        const std::string look = Pad2((level - 1) / 10 + 1);
        m.enemies[level] = {level, CeilSig(kHpRegular * Dps(level) * ramp), KindOf(level).spd,
                            CeilSig(kMoneyRegular * money, 3), "enemy_" + look};
        m.enemies[kEliteIdBase + level] = {kEliteIdBase + level,
                                           CeilSig(kHpElite * Dps(level) * ramp), kEliteSpd,
                                           CeilSig(kMoneyElite * money, 3), "elite_" + look};
        m.enemies[kBossIdBase + level] = {kBossIdBase + level, CeilSig(kHpBoss * Dps(level) * ramp),
                                          kBossSpd, CeilSig(kMoneyBoss * money, 3), "boss_" + look};
        const int count = WaveCount(level);
        for (int wave = 1; wave <= count; ++wave) {
            if (wave < count)
                m.waves.push_back({level, wave, count, level, RegularCount(level, wave),
                                   kEliteIdBase + level, EliteCount(level, wave)});
            else  // the boss walks alone; the empty second group still names a real enemy
                m.waves.push_back({level, wave, count, kBossIdBase + level, 1, level, 0});
        }
    }
    for (int best = 1; best <= kMaxLevel; ++best) {
        const int gap = CoinGap(best);
        ShopRow row;
        for (int d = 0; d < 9; ++d) {
            const char* offer = "M";
            if (d < gap) offer = d == gap - 1 ? "AD" : d == gap - 2 ? "G" : "L";
            row.max[size_t(d)] = offer;
        }
        m.shop.push_back(row);
        m.buyButton.push_back(std::max(1, best - gap));
        const int auto1 = std::max(1, best - AutoGap(best));
        const int auto2 = best - AutoGap(best) - 1;
        m.out1.push_back(auto1);
        m.out2.push_back(auto2 >= 1 ? auto2 : 0);
        m.droneReward.push_back(std::max(1, best - AutoGap(best) + 1));
        m.spinLevel.push_back({std::max(1, best - 6), std::max(1, best - 5), std::max(1, best - 4),
                               std::max(1, best - 3)});
        m.levelupGem.push_back(best == 1 ? 0 : 2 + best / 8);
        m.achievement.push_back(
            {1 + best / 20, 2 + best / 12, 4 + best / 8, 6 + best / 6, 10 + best / 4});
    }
    m.spinItems = {{1, "coin", 0, 30, 0}, {2, "coin", 1, 20, 0},      {3, "coin", 2, 10, 0},
                   {4, "coin", 3, 4, 0},  {5, "plant", 0, 20, 2},     {6, "plant", 1, 12, 2},
                   {7, "plant", 2, 8, 1}, {8, "plant", 3, 4, 1},      {9, "gem", 1, 10, 5},
                   {10, "gem", 3, 3, 20}, {11, "speedup", 0, 15, 60}, {12, "drone", 2, 6, 4}};
    m.guide = {{1, 1, "NoviceGuide1", "0|0|0|0", 2},           {2, 1, "NoviceGuide2", "0|0|0|0", 3},
               {3, 0, "NoviceGuide3", "-67.5|120|290|150", 4}, {4, 1, "NoviceGuide4", "0|0|0|0", 5},
               {5, 0, "NoviceGuide5", "-135|52.5|150|285", 6}, {6, 1, "NoviceGuide6", "0|0|0|0", 7},
               {7, 1, "NoviceGuide7", "0|0|0|0", -1}};
    m.rivals = MakeRivals();
    return m;
}

// ---- rivals ------------------------------------------------------------------------------

// A small deterministic generator, so the board is the same on every build.
struct Lcg {
    unsigned long long s;
    unsigned Next() {
        // Unsigned arithmetic wraps at 64 bits by definition, so the sequence is the same on every
        // platform with a 64-bit unsigned long long.
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        // The upper 31 bits are used because the low bits of such a generator repeat with very
        // short periods, which the small remainders taken from it would show.
        return unsigned(s >> 33);
    }
    // Both ends are included, and hi must not be below lo: hi = lo - 1 would make the divisor
    // zero.
    int Range(int lo, int hi) { return lo + int(Next() % unsigned(hi - lo + 1)); }
};

std::vector<Rival> MakeRivals() {
    // The lengths of the three lists, 32, 20 and 12, are repeated as plain numbers where the names
    // are drawn; a longer or shorter list needs its number changed too.
    static const char* first[] = {"Mira",  "Tobin", "Ilse",  "Kasim",  "Noor",  "Brann",  "Yuki",
                                  "Calla", "Dario", "Elin",  "Fenn",   "Greta", "Hollis", "Ines",
                                  "Joss",  "Kaia",  "Lucan", "Maren",  "Niko",  "Oona",   "Pavel",
                                  "Quinn", "Rhea",  "Soren", "Tamsin", "Ulric", "Vesna",  "Wren",
                                  "Xiao",  "Yara",  "Zeno",  "Aldo"};
    static const char* second[] = {"Stone", "Vale",  "Frost", "Reed",  "Ash",  "Brook", "Crest",
                                   "Dunn",  "Ember", "Fox",   "Gale",  "Holt", "Iron",  "Jade",
                                   "Kerr",  "Lark",  "Moss",  "North", "Oak",  "Pike"};
    static const char* handles[] = {"{}{}",   "{}_{}", "{}{}{}", "xx{}xx", "{}.{}",  "the{}",
                                    "{}{}77", "Sir{}", "{}-{}",  "{}88",   "{}Wall", "{}Keep"};
    constexpr int kRivals = 100;
    std::vector<Rival> out;
    // The seed is fixed, and the order of draws is part of the result: an added or removed draw
    // changes the numbers after it, and with them the leader board table.
    Lcg rng{20240611};
    std::vector<std::string> used;
    for (int pos = 0; pos < kRivals; ++pos) {
        // Position 0 has finished the game; the last rivals are a few levels in.
        const double f = double(pos) / (kRivals - 1);
        // The power bends the curve so that levels drop fast near the top: position 0 gets 120,
        // position 50 gets 39, and the last one, where the formula gives 0, is raised to 2.
        const int check = std::max(2, int(std::lround(kMaxLevel * std::pow(1.0 - f, 1.6))));
        std::string name;
        // A name that is already taken is drawn again from scratch, so all hundred rivals have
        // different names.
        do {
            const std::string a = first[rng.Next() % 32], b = second[rng.Next() % 20];
            const std::string form = handles[rng.Next() % 12];
            std::string n;
            size_t slot = 0;
            for (size_t i = 0; i < form.size(); ++i) {
                // The first pair of braces takes the first word, the second pair the second word,
                // and a third pair a number from 1 to 99. The number is drawn just for forms that
                // have a third pair. The extra step of i skips the closing brace.
                if (form.compare(i, 2, "{}") == 0) {
                    n += slot == 0 ? a : slot == 1 ? b : std::to_string(rng.Range(1, 99));
                    ++slot;
                    ++i;
                } else {
                    n += form[i];
                }
            }
            name = n;
        } while (std::find(used.begin(), used.end(), name) != used.end());
        used.push_back(name);
        // The player level 0 and the wave 1 are placeholders that the next loop replaces. Values
        // inside braces are evaluated from left to right, so the two draws happen in a fixed
        // order.
        out.push_back({pos, 0, name, check, 1, rng.Range(0, 99), rng.Range(1, 12)});
    }
    // Waves and defender levels fall with the rank too; ties keep the rank order.
    for (size_t i = 0; i < out.size(); ++i) {
        Rival& r = out[i];
        const int waves = WaveCount(r.check);
        r.checkpoint = rng.Range(1, waves);
        // Among rivals on the same level, one further down may not stand on a later wave than the
        // one above it.
        if (i > 0 && out[i - 1].check == r.check)
            r.checkpoint = std::min(r.checkpoint, out[i - 1].checkpoint);
        // A rival owns a defender one level above the level reached, or two above it past level
        // 60: 60 gives 61 and 61 gives 63. The result is capped at 120 and then at the level of
        // the rival before.
        r.userLv = std::min(kMaxLevel, r.check + 1 + (r.check > 60 ? 1 : 0));
        if (i > 0) r.userLv = std::min(r.userLv, out[i - 1].userLv);
    }
    return out;
}

// ---- CSV text ----------------------------------------------------------------------------

std::string Header(const char* what) {
    return std::string("# ") + what +
           "\n# Generated by tools/table_gen.cpp from the formulas in assets/tables/README.md;\n"
           "# change the generator and regenerate instead of editing this file.\n";
}

// Builds the full text of each table under its file name without the extension. Nothing touches
// the disk here, so main can either write the texts or compare them with existing files.
std::map<std::string, std::string> Tables(const Model& m) {
    std::map<std::string, std::string> t;
    std::ostringstream s;

    s << Header("Defenders, one row per level.") << "@id,cd,power,skill,offline,price,gem,prefab\n";
    // Skill code and chance share one column, joined with |, so level 3 writes 2|10.
    for (const auto& d : m.defenders)
        s << d.id << ',' << Fixed(d.cd, 2) << ',' << d.power << ',' << d.skill << '|'
          << Fixed(d.skillPercent, 0) << ',' << d.offline << ',' << d.price << ',' << d.gem << ','
          << d.prefab << '\n';
    t["defender"] = s.str();

    s.str("");
    s << Header("Enemies: 1-120 walkers, 501-620 elites, 1001-1120 bosses (always bosses).")
      << "@id,hp,spd,money,prefab\n";
    // The map runs in order of id, which puts walkers first, then elites, then bosses.
    for (const auto& [id, e] : m.enemies)
        s << id << ',' << e.hp << ',' << Fixed(e.spd, 2) << ',' << e.money << ',' << e.prefab
          << '\n';
    t["enemy"] = s.str();

    s.str("");
    s << Header("Waves of every level; the last wave of a level is its boss wave.")
      << "@id,level,wave,waveCount,enemyId1,enemyCount1,enemyId2,enemyCount2\n";
    // The row id is level * 100 + wave, so level 12, wave 3 is 1203; this stays unique while a
    // level has fewer than 100 waves.
    for (const auto& w : m.waves)
        s << w.level * 100 + w.wave << ',' << w.level << ',' << w.wave << ',' << w.waveCount << ','
          << w.enemyId1 << ',' << w.enemyCount1 << ',' << w.enemyId2 << ',' << w.enemyCount2
          << '\n';
    t["level"] = s.str();

    // Writes one row for each best level from 1 to kMaxLevel. row receives the zero-based index
    // and returns the text after the id, which must have as many fields as columns names after its
    // first.
    auto perBest = [&](const char* name, const char* what, const char* columns, auto&& row) {
        std::ostringstream o;
        o << Header(what) << '@' << columns << '\n';
        for (int best = 1; best <= kMaxLevel; ++best)
            o << best << ',' << row(size_t(best - 1)) << '\n';
        t[name] = o.str();
    };
    perBest(
        "shopSort",
        "How the shop sells the 9 levels up to the best one: M coins, AD video, G gems, L locked.",
        "id,MAX,MAX_1,MAX_2,MAX_3,MAX_4,MAX_5,MAX_6,MAX_7,MAX_8", [&](size_t i) {
            // The order of the fields follows ShopRow: the best level first, then each level below
            // it, matching MAX to MAX_8.
            std::string r;
            for (size_t d = 0; d < 9; ++d) r += (d ? "," : "") + m.shop[i].max[d];
            return r;
        });
    perBest("buyButton", "The level the quick-buy button sells, by best level.", "id,button",
            [&](size_t i) { return std::to_string(m.buyButton[i]); });
    perBest("airdrop", "Levels of automatic defenders, by best level (out2 0: always out1).",
            "id,out1,out2",
            [&](size_t i) { return std::to_string(m.out1[i]) + "," + std::to_string(m.out2[i]); });
    perBest("droneRewards", "Level of the drone's defenders, by best level.", "id,reward",
            [&](size_t i) { return std::to_string(m.droneReward[i]); });
    perBest("spinLevel", "Defender levels behind the wheel's rarities 0-3, by best level.",
            "id,spin0,spin1,spin2,spin3", [&](size_t i) {
                const auto& s4 = m.spinLevel[i];
                return std::to_string(s4[0]) + "," + std::to_string(s4[1]) + "," +
                       std::to_string(s4[2]) + "," + std::to_string(s4[3]);
            });
    perBest("levelupGem", "Gems for reaching a defender level for the first time.", "id,gem",
            [&](size_t i) { return std::to_string(m.levelupGem[i]); });
    perBest("achievement", "Gems for obtaining 5, 20, 50, 100 and 200 defenders of a level.",
            "id,Gain_5,Gain_20,Gain_50,Gain_100,Gain_200", [&](size_t i) {
                std::string r;
                for (size_t j = 0; j < 5; ++j)
                    r += (j ? "," : "") + std::to_string(m.achievement[i][j]);
                return r;
            });

    s.str("");
    s << Header("Prizes of the lucky wheel; rarity indexes the spinLevel row.")
      << "@id,type,rarity,weight,rewards\n";
    for (const auto& it : m.spinItems)
        s << it.id << ',' << it.type << ',' << it.rarity << ',' << Fixed(it.weight, 1) << ','
          << Fixed(it.rewards, 1) << '\n';
    t["spinItem"] = s.str();

    s.str("");
    s << Header("Invented rivals, best first; the id is the board position.")
      << "@id,UserLv,Name,Check,Checkpoint,Progres,HeadIcon\n";
    for (const auto& r : m.rivals)
        s << r.id << ',' << r.userLv << ',' << r.name << ',' << r.check << ',' << r.checkpoint
          << ',' << r.progres << ',' << r.headIcon << '\n';
    t["leaderBoard"] = s.str();

    s.str("");
    // Header puts the comment sign in front of the first line only, so the second line of this
    // text brings its own.
    s << Header(
             "Tutorial steps. Type 1: the hole is the buy button (or the claim button at step 4);\n"
             "# type 0: a round hole at x|y of size z|w over the battlefield.")
      << "@id,Type,describe,Vector4,nextID\n";
    for (const auto& g : m.guide)
        s << g.step << ',' << g.type << ',' << g.describe << ',' << g.vector4 << ',' << g.nextID
          << '\n';
    t["noviceGuide"] = s.str();
    return t;
}

std::string Clock(double seconds);
// ---- simulation --------------------------------------------------------------------------

// A greedy player who never watches a video, spends no gems, never spins the wheel and is
// never away: a floor for the real pace. The battle is reduced to one line of enemies
// walking a path of `pathLength` units, with the board's damage (times `coverage`, the share
// of defenders in range) always on the enemy in front.
constexpr double kDefaultPath = 1800.0;
constexpr double kDefaultCoverage = 0.6;
constexpr double kStep = 0.1;
constexpr double kResultPause = 3.0;
// The shop's video defender: its 5-minute cool-down, stretched to the share of the active
// player's hundred daily videos it gets.
constexpr double kVideoGap = 20 * 60;
// The price of opening each board cell, by cell index. The first five are open from the start, so
// their zeros are not charged.
constexpr std::array<double, 12> kLockCoin = {0,    0,     0,     0,      0,       100,
                                              1500, 10560, 73785, 344163, 1767845, 3069284};

struct Sim {
    const Model& m;
    double pathLength = kDefaultPath, coverage = kDefaultCoverage;
    // With the shop's gem offer and video defender, as the simulated players take them.
    bool asPlayed = false;
    int gems = 0;
    double nextVideo = 0;
    double t = 0, coins = 2000;
    int best = 1, level = 1, wave = 1;
    // A positive number is the level of the defender in the cell, 0 is an empty cell and -1 a
    // locked one.
    std::array<int, 12> grid{0, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1, -1};
    // Purchases so far, indexed directly by defender level, hence the extra slot for the unused 0.
    // Price depends on these counts.
    std::vector<int> bought = std::vector<int>(kMaxLevel + 1, 0);
    // One automatic defender waiting for a free cell, or 0 when none waits.
    int queuedAuto = 0;
    double autoTimer = 0, actTimer = 0;
    int flip = 0;
    // -1 means it has not happened yet; a time is stored the first time and then kept.
    double firstMerge = -1, firstBoss = -1;
    int lostWaves = 0;
    // Indexed by level, with -1 for levels not reached. The slot after the last level holds the
    // time at which the game was finished.
    std::vector<double> levelReached = std::vector<double>(kMaxLevel + 2, -1);
    std::vector<int> bestAtLevel = std::vector<int>(kMaxLevel + 2, 0);
    std::vector<int> lostAtLevel = std::vector<int>(kMaxLevel + 2, 0);

    const Wave& CurrentWave() const {
        for (const auto& w : m.waves)
            if (w.level == level && w.wave == wave) return w;
        return m.waves.front();
    }
    double Price(int id) const {
        const double b = id == 1 ? 1.0700000524520874 : 1.1749999523162842;
        return Value(m.defenders[size_t(id - 1)].price) *
               std::nearbyint(std::pow(b, bought[size_t(id)]) * 1e4) / 1e4;
    }
    int Empty() const {
        for (int i = 0; i < 12; ++i)
            if (grid[size_t(i)] == 0) return i;
        return -1;
    }
    void Obtain(int id) {
        for (; best < id; ++best)
            if (asPlayed) gems += m.levelupGem[size_t(best)];
    }
    // The level the shop sells for `offer` ("AD" or "G") at the best level now; 0 for none.
    int Offered(const char* offer) const {
        const ShopRow& row = m.shop[size_t(best - 1)];
        for (int d = 0; d < 9 && d < best; ++d)
            if (row.max[size_t(d)] == offer) return best - d;
        return 0;
    }
    // A defender had without coins: in a free cell, else in place of the weakest below it.
    void Gift(int id) {
        if (Empty() < 0) {
            int low = -1;
            for (int i = 0; i < 12; ++i)
                if (grid[size_t(i)] > 0 && (low < 0 || grid[size_t(i)] < grid[size_t(low)]))
                    low = i;
            if (low < 0 || grid[size_t(low)] >= id) return;
            grid[size_t(low)] = 0;
        }
        Place(id);
        MergeAll();
    }
    // As the simulated players play: the shop's gem offer whenever the gems for it are there,
    // and its video defender at the pace of the active player's daily videos.
    void Extras() {
        if (!asPlayed) return;
        for (int id = Offered("G"); id > 0 && gems >= m.defenders[size_t(id - 1)].gem;
             id = Offered("G")) {
            gems -= m.defenders[size_t(id - 1)].gem;
            Gift(id);
        }
        if (t >= nextVideo) {
            nextVideo = t + kVideoGap;
            if (const int id = Offered("AD")) Gift(id);
        }
    }
    void Place(int id) {
        const int e = Empty();
        if (e >= 0) {
            grid[size_t(e)] = id;
            Obtain(id);
        }
    }
    void MergeAll() {
        for (bool again = true; again;) {
            again = false;
            for (int lv = kMaxLevel - 1; lv >= 1 && !again; --lv) {
                int a = -1;
                for (int i = 0; i < 12; ++i)
                    if (grid[size_t(i)] == lv) {
                        if (a < 0) {
                            a = i;
                        } else {
                            grid[size_t(a)] = lv + 1;
                            grid[size_t(i)] = 0;
                            Obtain(lv + 1);
                            if (firstMerge < 0) firstMerge = t;
                            again = true;
                            break;
                        }
                    }
            }
        }
    }
    // The coin offer that buys the most board value per coin.
    int BestOffer() const {
        const ShopRow& row = m.shop[size_t(best - 1)];
        int pick = 0;
        double bestCost = 0;
        for (int id = 1; id <= best; ++id) {
            const int d = best - id;
            if (d <= 8 && row.max[size_t(d)] != "M") continue;
            const double cost = Price(id) / std::pow(2.0, id - 1);
            if (pick == 0 || cost < bestCost) pick = id, bestCost = cost;
        }
        return pick;
    }
    void Act() {
        MergeAll();
        for (int i = 0; i < 12; ++i)
            if (grid[size_t(i)] == -1 && coins >= kLockCoin[size_t(i)] * 1.5) {
                coins -= kLockCoin[size_t(i)];
                grid[size_t(i)] = 0;
                break;
            }
        for (int guard = 0; guard < 64; ++guard) {
            const int id = BestOffer();
            if (id == 0 || coins < Price(id)) break;
            if (Empty() < 0) {
                // Throw away the weakest defender when the purchase is clearly better.
                int low = -1;
                for (int i = 0; i < 12; ++i)
                    if (grid[size_t(i)] > 0 && (low < 0 || grid[size_t(i)] < grid[size_t(low)]))
                        low = i;
                if (low < 0 || grid[size_t(low)] >= id) break;
                grid[size_t(low)] = 0;
            }
            coins -= Price(id);
            ++bought[size_t(id)];
            Place(id);
            MergeAll();
        }
        if (Empty() < 0) {
            // A full board that cannot merge: throw away the weakest, as the trash hint shows.
            const int floorLevel =
                std::min(m.out1[size_t(best - 1)],
                         m.out2[size_t(best - 1)] ? m.out2[size_t(best - 1)] : kMaxLevel);
            int low = -1;
            for (int i = 0; i < 12; ++i)
                if (grid[size_t(i)] > 0 && (low < 0 || grid[size_t(i)] < grid[size_t(low)]))
                    low = i;
            if (low >= 0 && (grid[size_t(low)] < floorLevel || queuedAuto > 0))
                grid[size_t(low)] = 0;
        }
        if (queuedAuto > 0 && Empty() >= 0) {
            Place(queuedAuto);
            queuedAuto = 0;
            MergeAll();
        }
        Extras();
    }
    double BoardDps() const {
        double dps = 0;
        for (int id : grid)
            if (id > 0) dps += m.defenders[size_t(id - 1)].ExpectedDps();
        return dps;
    }
    void Pass(double seconds) {
        for (double s = 0; s < seconds; s += kStep) Tick();
    }
    // Time passes for the player: automatic defenders and actions.
    void Tick() {
        t += kStep;
        autoTimer += kStep;
        if (autoTimer >= 15.0) {
            autoTimer = 0;
            const int o1 = m.out1[size_t(best - 1)], o2 = m.out2[size_t(best - 1)];
            const int id = o2 == 0 ? o1 : (flip++ % 2 ? o1 : o2);
            if (Empty() >= 0)
                Place(id);
            else if (queuedAuto == 0)
                queuedAuto = id;
        }
        actTimer += kStep;
        if (actTimer >= 1.0) {
            actTimer = 0;
            Act();
        }
    }
    // One wave; true when won.
    bool PlayWave() {
        const Wave& w = CurrentWave();
        if (w.wave == w.waveCount && firstBoss < 0) firstBoss = t;
        struct Walker {
            double hp, maxHp, pos, speed, money;
        };
        std::vector<Walker> alive;
        int spawned = 0;
        const int total = w.enemyCount1 + w.enemyCount2;
        const Enemy* kind = &m.enemies.at(w.enemyId1);
        double st = 1e9;
        bool failed = false;
        double lastPer = 100;
        while (spawned < total || !alive.empty()) {
            if (spawned < total) {
                st += kStep;
                if (st >= 120.0 / (kind->spd * 60.0)) {
                    st = 0;
                    if (spawned >= w.enemyCount1) kind = &m.enemies.at(w.enemyId2);
                    const double hp = Value(kind->hp);
                    alive.push_back({hp, hp, 0, kind->spd * 60.0, Value(kind->money)});
                    ++spawned;
                }
            }
            for (auto& e : alive) e.pos += e.speed * kStep;
            double damage = BoardDps() * coverage * kStep;
            std::sort(alive.begin(), alive.end(),
                      [](const Walker& a, const Walker& b) { return a.pos > b.pos; });
            for (auto& e : alive) {
                if (damage <= 0) break;
                const double d = std::min(damage, e.hp);
                e.hp -= d;
                damage -= d;
            }
            for (auto it = alive.begin(); it != alive.end();) {
                if (it->hp <= 0) {
                    coins += it->money * 2;
                    lastPer = 100;
                    it = alive.erase(it);
                } else if (it->pos >= pathLength) {
                    failed = true;
                    lastPer = std::floor((it->maxHp - it->hp) * 100 / it->maxHp);
                    it = alive.erase(it);
                } else {
                    ++it;
                }
            }
            Tick();
        }
        if (w.wave == w.waveCount) {
            const double reward = Value(m.enemies.at(w.enemyId1).money) * 2;
            coins += failed ? std::floor(reward * lastPer / 100) : reward;
        }
        return !failed;
    }
    void Run(double limitHours) {
        // The tutorial: two buys, a merge, a claim, a move and two more buys in about 20 s;
        // no automatic defenders meanwhile, enemies from the first buy on.
        for (int i = 0; i < 2; ++i) coins -= Price(1), ++bought[1], Place(1);
        t = 6;
        MergeAll();
        t = 20;
        for (int i = 0; i < 2; ++i) coins -= Price(1), ++bought[1], Place(1);
        levelReached[1] = 0;
        bestAtLevel[1] = best;
        while (t < limitHours * 3600) {
            const Wave w = CurrentWave();
            const bool won = PlayWave();
            Pass(kResultPause);
            if (!won) {
                ++lostWaves;
                wave = 1;
                continue;
            }
            if (w.wave < w.waveCount) {
                ++wave;
                continue;
            }
            if (level == kMaxLevel) {
                levelReached[kMaxLevel + 1] = t;
                return;
            }
            ++level;
            wave = 1;
            levelReached[size_t(level)] = t;
            bestAtLevel[size_t(level)] = best;
            lostAtLevel[size_t(level)] = lostWaves;
        }
    }
};

// Hours and minutes, with leftover seconds cut off: 3725 seconds print as 1:02.
std::string Clock(double seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%3d:%02d", int(seconds / 3600),
                  int(std::fmod(seconds, 3600) / 60));
    return buf;
}

int Simulate(const Model& m, double pathLength, double coverage) {
    Sim sim{m};
    sim.pathLength = pathLength;
    sim.coverage = coverage;
    // The limit of 400 hours is repeated in the message for an unfinished game below; change both
    // together.
    sim.Run(400);
    std::printf(
        "greedy player, no videos, gems, wheel or offline time; path %.0f units, coverage %.2f\n",
        pathLength, coverage);
    std::printf("first merge after %.0f s, first boss wave after %.0f s, %d waves lost\n",
                sim.firstMerge, sim.firstBoss, sim.lostWaves);
    std::printf("level  reached (h:mm)  best defender  waves lost so far\n");
    for (int level : {2, 3, 5, 10, 15, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120})
        if (sim.levelReached[size_t(level)] >= 0)
            std::printf("%5d  %s          %3d            %5d\n", level,
                        Clock(sim.levelReached[size_t(level)]).c_str(),
                        sim.bestAtLevel[size_t(level)], sim.lostAtLevel[size_t(level)]);
        else
            std::printf("%5d  not reached\n", level);
    if (sim.levelReached[kMaxLevel + 1] >= 0)
        std::printf("game finished after %s\n", Clock(sim.levelReached[kMaxLevel + 1]).c_str());
    else
        std::printf("game not finished in 400 h (level %d, best defender %d)\n", sim.level,
                    sim.best);
    // The exit status depends on the last boss falling within the limit, so a balance that stalls
    // the greedy player shows up as a failure.
    return sim.levelReached[kMaxLevel + 1] >= 0 ? 0 : 1;
}

int Curve(const Model& m) {
    Sim sim{m};
    sim.asPlayed = true;
    sim.Run(400);
    std::printf("# the table generator's model: seconds of play to each level\n");
    for (int level = 2; level <= kMaxLevel; ++level)
        if (sim.levelReached[size_t(level)] >= 0)
            std::printf("%d %.0f\n", level, sim.levelReached[size_t(level)]);
    return sim.levelReached[kMaxLevel + 1] >= 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const Model model = Build();
    if (args.size() == 1 && args[0] == "--curve") return Curve(model);
    if (!args.empty() && args[0] == "--simulate" && args.size() <= 3)
        return Simulate(model, args.size() > 1 ? std::atof(args[1].c_str()) : kDefaultPath,
                        args.size() > 2 ? std::atof(args[2].c_str()) : kDefaultCoverage);
    const bool check = args.size() == 2 && args[0] == "--check";
    if (!check && args.size() != 1) {
        std::fprintf(
            stderr,
            "usage: table_gen <dir> | --check <dir> | --simulate [path-length [coverage]] | "
            "--curve\n");
        return 2;
    }
    const std::string dir = args.back();
    int differences = 0;
    for (const auto& [name, text] : Tables(model)) {
        const std::string path = dir + "/" + name + ".csv";
        if (check) {
            const auto current = eng::Resources::ReadFile(path);
            if (!current || *current != text) {
                std::fprintf(stderr, "%s differs from the generator\n", path.c_str());
                ++differences;
            }
            continue;
        }
        std::ofstream out(path, std::ios::binary);
        out << text;
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return differences ? 1 : 0;
}
