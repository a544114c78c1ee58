/*
 * Reads the timelines of balance runs and measures each against a list of pacing limits. Parse or
 * Load turns a CSV into rows, Check runs one figure function per gate over the runs of the players
 * that gate names, and Format and AllPass present the results. The helpers scan from the first row
 * and stop at the first one past their limit, so rows must be in order of time. Two clocks run
 * side by side: seconds includes time away, played does not. A figure function answers with a
 * number, with kNever for something that failed to happen in a long enough run, or with nullopt
 * when the run cannot tell.
 */
#include "app/PacingGates.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace app {
namespace {

constexpr double kMinute = 60, kHour = 3600, kDay = 86400;
constexpr int kLastLevel = 120;
// Infinity serves twice: as an open end of a gate's range, and as the figure of an event that did
// not come. As a figure it lies above every finite upper limit, so such a gate fails without a
// special case.
constexpr double kNever = std::numeric_limits<double>::infinity();

// The limits, in the units printed. Keep them equal to the table in assets/tables/README.md.
constexpr double kFirstMergeMin = 1;
constexpr double kFirstBossWaveMin = 3;
constexpr double kFirstBossWonMin = 4;
constexpr double kBestWaitFirstHourMin = 6;
// Idle and casual play their first hour in visits of a quarter hour and five minutes: a
// visit opens with the offline coins' burst of new defenders and ends in a wait.
constexpr double kBestWaitFirstHourVisitsMin = 8;
constexpr double kActiveHoursTo120Min = 20, kActiveHoursTo120Max = 40;
// The upper end is one below kLastLevel, so a player who has reached level 120 within 24 hours of
// play fails this gate.
constexpr int kActiveDayLevelMin = 51, kActiveDayLevelMax = 119;  // after 24 h of play
constexpr double kRegularDaysTo120Min = 5, kRegularDaysTo120Max = 30;
constexpr double kLateLevelsMin = 1;  // levels won on days 28 to 30
constexpr int kFirstLossMin = 35, kFirstLossMax = 50;
constexpr double kStallMin = 45;
constexpr double kGemDaysMax = 3;
constexpr double kReturnHours = 8, kReturnWorthMin = 20;
// Below this best defender level the first hour's pace comes first: returns pay less.
constexpr int kReturnEarlyBest = 40;
constexpr double kReturnWorthEarlyMin = 10;
constexpr double kModelGapPercent = 20;
constexpr int kVideosPerDayMax = 100;

using Rows = std::vector<TimelineRun::Row>;
using Pred = std::function<bool(const TimelineRun::Row&)>;

// The pointer leads into r.rows and is good only while that run stays alive and unchanged; null
// means no row matched.
const TimelineRun::Row* First(const TimelineRun& r, const Pred& f) {
    for (const auto& row : r.rows)
        if (f(row)) return &row;
    return nullptr;
}

// The longest stretch of play between two rows for which `mark` holds, within [0, until]
// of play; the stretch after the last mark counts too, up to `until` (when the run lasted
// that long).
double LongestGap(const TimelineRun& r, double until, const Pred& mark) {
    // Starting from 0 makes the wait before the first mark count. With marks at 120 and 600 and
    // until = 3600, the gaps are 120, 480 and, if the run lasted that long, 3000, which is the
    // result.
    double last = 0, longest = 0;
    for (const auto& row : r.rows) {
        if (row.played > until) break;
        if (mark(row)) {
            longest = std::max(longest, row.played - last);
            last = row.played;
        }
    }
    // A run that ended before `until` says nothing about how long its last wait would have been,
    // so that open stretch is left out.
    if (r.played() >= until) longest = std::max(longest, until - last);
    return longest;
}

// The level of the last row at or before t on the clock that key picks, Seconds or Played; 0 when
// t lies before the first row.
template <class Key>
int LevelAt(const TimelineRun& r, double t, Key key) {
    int level = 0;
    for (const auto& row : r.rows) {
        if (key(row) > t) break;
        level = row.level;
    }
    return level;
}
double Seconds(const TimelineRun::Row& row) {
    return row.seconds;
}
double Played(const TimelineRun::Row& row) {
    return row.played;
}

// At least, not equal: a timeline need not hold a row for each level passed.
bool Reached(const TimelineRun::Row& row, int level) {
    return row.level >= level;
}

// Every return after at least `hours` away with a best defender level in [fromBest, toBest):
// the collected offline coins in minutes of the income of the play just before the player
// left (offline collections left out).
std::optional<double> WorstReturn(const TimelineRun& r, double hours, int fromBest, int toBest) {
    // Stays empty when no return qualifies, which leaves the run out of the gate instead of
    // failing it.
    std::optional<double> worst;
    const Rows& rows = r.rows;
    for (size_t i = 1; i < rows.size(); ++i) {
        // Time away is what the full clock gained beyond the play clock. If seconds grows by 30000
        // and played by 60, the player was away for 29940 s, a little over 8 hours.
        const double away =
            (rows[i].seconds - rows[i - 1].seconds) - (rows[i].played - rows[i - 1].played);
        if (away < hours * kHour) continue;
        const TimelineRun::Row& left = rows[i - 1];
        // The range is half open, so the two gates that meet at kReturnEarlyBest never count the
        // same return twice.
        if (left.maxDefender < fromBest || left.maxDefender >= toBest) continue;
        // The payout of this return: the next offline collection before the next absence.
        double paid = -1;
        // The test for another absence starts after row i, because the step into row i is the
        // absence being measured and would end the search at once.
        for (size_t j = i; j < rows.size(); ++j) {
            if (j > i &&
                (rows[j].seconds - rows[j - 1].seconds) - (rows[j].played - rows[j - 1].played) >
                    kMinute)
                break;
            if (rows[j].event == "offline") {
                // offlinePaid is a running total, so the amount for this return is its growth
                // since the player left.
                paid = rows[j].offlinePaid - left.offlinePaid;
                break;
            }
        }
        // Still -1 when no collection came before the next absence: that return is skipped. A
        // collection that paid 0 is kept and counts as the worst possible return.
        if (paid < 0) continue;
        // Up to ten minutes of the visit before, from a few seconds after its own collection
        // (the coins land a moment after the press).
        double collected = -kNever;
        // Keeps the play time of the last collection before the absence. With none it stays at
        // minus infinity, and the test against it below holds for every row.
        for (size_t j = 0; j < i; ++j)
            if (rows[j].event == "offline") collected = rows[j].played;
        size_t from = i - 1;
        // Walks back from the moment of leaving while the row before is within ten minutes of
        // play, at least 5 s after the last collection and not across another absence. A window
        // that reached over any of these would mix offline coins or an older pace into the income.
        while (from > 0 && left.played - rows[from - 1].played <= 10 * kMinute &&
               rows[from - 1].played >= collected + 5 &&
               (rows[from].seconds - rows[from - 1].seconds) -
                       (rows[from].played - rows[from - 1].played) <=
                   kMinute)
            --from;
        const double span = left.played - rows[from].played;
        // When the walk could not move, from is still i - 1 and span is 0; this skips such returns
        // and keeps the rate from resting on a few seconds of play.
        if (span < kMinute) continue;
        const double income = left.coinsEarned - rows[from].coinsEarned;
        if (income <= 0) continue;
        // With 1000 coins earned over a span of 300 s the income is 200 a minute, so a payout of
        // 4000 is worth 20 minutes.
        const double minutes = paid / (income / (span / kMinute));
        if (!worst || minutes < *worst) worst = minutes;
    }
    return worst;
}

}  // namespace

const std::vector<std::string>& PacingGates::Styles() {
    static const std::vector<std::string> styles = {"active", "regular", "idle", "casual"};
    return styles;
}

TimelineRun PacingGates::Parse(const std::string& style, const std::string& csv) {
    TimelineRun run;
    run.style = style;
    std::istringstream in(csv);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        // The first line holds the column names. Skipped lines are counted as well, so the number
        // in an error is the one an editor shows.
        if (n == 1 || line.empty()) continue;
        std::vector<std::string> cells;
        std::stringstream ls(line);
        std::string cell;
        while (std::getline(ls, cell, ',')) cells.push_back(cell);
        // std::getline yields no cell after a final comma, so a row with an empty event would have
        // 15 cells; this adds the missing one.
        if (line.back() == ',') cells.push_back("");
        try {
            // Thrown inside the try so that a wrong column count gives the same error as an
            // unreadable number. Columns 6 and 7 are part of the count but are not read.
            if (cells.size() != 16) throw std::invalid_argument("columns");
            TimelineRun::Row row;
            row.seconds = std::stod(cells[0]);
            row.level = std::stoi(cells[1]);
            row.wave = std::stoi(cells[2]);
            row.maxDefender = std::stoi(cells[3]);
            row.log10Coins = std::stod(cells[4]);
            row.gems = std::stoi(cells[5]);
            row.videos = std::stoi(cells[8]);
            row.spins = std::stoi(cells[9]);
            row.claims = std::stoi(cells[10]);
            row.played = std::stod(cells[11]);
            row.coinsEarned = std::stod(cells[12]);
            row.gemsEarned = std::stoll(cells[13]);
            row.offlinePaid = std::stod(cells[14]);
            row.event = cells[15];
            run.rows.push_back(row);
        } catch (const std::exception&) {
            throw std::runtime_error(fmt::format("timeline line {}: cannot read '{}'", n, line));
        }
    }
    return run;
}

TimelineRun PacingGates::Load(const std::string& arg) {
    // Splits at the first colon, so the file's path may itself contain colons.
    const size_t colon = arg.find(':');
    if (colon == std::string::npos)
        throw std::runtime_error("'" + arg + "': expected STYLE:FILE.csv");
    std::ifstream in(arg.substr(colon + 1), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read '" + arg.substr(colon + 1) + "'");
    std::stringstream s;
    s << in.rdbuf();
    return Parse(arg.substr(0, colon), s.str());
}

ModelCurve PacingGates::ParseModel(const std::string& text) {
    ModelCurve curve;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        int level = 0;
        double seconds = 0;
        if (!(ls >> level >> seconds))
            throw std::runtime_error(fmt::format("model line {}: cannot read '{}'", n, line));
        // A level listed twice keeps its last value.
        curve[level] = seconds;
    }
    return curve;
}

std::vector<GateResult> PacingGates::Check(const std::vector<TimelineRun>& runs,
                                           const ModelCurve& model) {
    std::vector<GateResult> out;
    // A gate holds for every run of the players it names; a run that cannot give a figure
    // (nullopt) is left out. The figure shown for a player is its worst run's.
    struct Range {
        double lo, hi;
    };
    // Runs one gate and appends its result. The captures are references to locals of Check, so it
    // is usable only inside this call.
    auto gate = [&](const std::string& name, const std::vector<std::string>& styles, Range range,
                    const std::function<std::optional<double>(const TimelineRun&)>& figure) {
        GateResult g;
        g.name = name;
        // An infinite end is open and left out of the printed limit: {-kNever, 6} becomes "<= 6".
        const bool lo = range.lo > -kNever, hi = range.hi < kNever;
        g.limit = lo && hi ? fmt::format("{:g} to {:g}", range.lo, range.hi)
                  : lo     ? fmt::format(">= {:g}", range.lo)
                           : fmt::format("<= {:g}", range.hi);
        // How far outside the range a figure is; the worst is the farthest, else the one
        // nearest the bound that matters.
        auto badness = [&](double v) {
            if (v < range.lo) return 1e300 + (range.lo - v);
            if (v > range.hi) return 1e300 + (v - range.hi);
            // Inside a range with two ends the figure nearer to either end is the worse one: for
            // 20 to 40, 22 gives -2 and 35 gives -5, so 22 is shown.
            if (lo && hi) return -std::min(v - range.lo, range.hi - v);
            return lo ? -(v - range.lo) : -(range.hi - v);
        };
        std::optional<double> worstOverall;
        for (const std::string& style : styles) {
            std::optional<double> worst;
            for (const auto& r : runs) {
                if (r.style != style) continue;
                const std::optional<double> f = figure(r);
                if (!f) continue;
                if (!worst || badness(*f) > badness(*worst)) worst = *f;
                // Pass or fail is decided for each run on its own, not from the figure chosen for
                // display, so one run outside the range fails the gate.
                if (*f < range.lo || *f > range.hi) g.pass = false;
            }
            // A player without any figure gets no entry in figures, and pass keeps its default of
            // true.
            if (!worst) continue;
            g.figures[style] = *worst;
            if (!worstOverall || badness(*worst) > badness(*worstOverall)) worstOverall = worst;
        }
        g.figure = worstOverall;
        out.push_back(g);
    };
    const std::vector<std::string> all = Styles();
    const std::vector<std::string> active = {"active"};
    // Builds a figure function for the minutes of play until f first holds. It captures by value
    // because the returned function outlives this call. For the first merge minLength is 60 s: a
    // run of 90 s without one gives kNever and fails, while a run of 40 s gives nothing and is not
    // held against the gate.
    auto minutesTo = [](double minLength, const Pred& f) {
        return [=](const TimelineRun& r) -> std::optional<double> {
            if (const auto* row = First(r, f)) return row->played / kMinute;
            if (r.played() >= minLength) return kNever;
            return std::nullopt;
        };
    };

    gate("first merge (min)", active, {-kNever, kFirstMergeMin},
         minutesTo(kFirstMergeMin * kMinute,
                   [](const auto& row) { return row.event == "first-merge"; }));
    gate("first boss wave, level 1 wave 3 (min)", active, {-kNever, kFirstBossWaveMin},
         minutesTo(kFirstBossWaveMin * kMinute, [](const auto& row) {
             // Later levels count too, in case the timeline has no row on level 1 from wave 3 on.
             return row.level > 1 || (row.level == 1 && row.wave >= 3);
         }));
    gate("first boss won (min)", active, {-kNever, kFirstBossWonMin},
         minutesTo(kFirstBossWonMin * kMinute, [](const auto& row) { return row.level >= 2; }));
    auto firstHour = [](const TimelineRun& r) -> std::optional<double> {
        // A shorter run would show a flattering figure, since its waits had less time to grow.
        if (r.played() < kHour) return std::nullopt;
        return LongestGap(r, kHour, [](const auto& row) { return row.event == "best"; }) / kMinute;
    };
    gate("longest wait for a new best defender, first hour of play (min)", {"active", "regular"},
         {-kNever, kBestWaitFirstHourMin}, firstHour);
    gate("the same, played in short visits (min)", {"idle", "casual"},
         {-kNever, kBestWaitFirstHourVisitsMin}, firstHour);
    gate("hours of play to level 120", active, {kActiveHoursTo120Min, kActiveHoursTo120Max},
         [](const TimelineRun& r) -> std::optional<double> {
             if (const auto* row = First(r, [](const auto& x) { return Reached(x, kLastLevel); }))
                 return row->played / kHour;
             // Only a run that has used up the whole upper limit proves a failure; one that stops
             // at 30 hours below level 120 is left out.
             if (r.played() >= kActiveHoursTo120Max * kHour) return kNever;
             return std::nullopt;
         });
    gate("level after 24 h of play", active,
         {double(kActiveDayLevelMin), double(kActiveDayLevelMax)},
         [](const TimelineRun& r) -> std::optional<double> {
             if (r.played() < kDay) return std::nullopt;
             return double(LevelAt(r, kDay, Played));
         });
    gate("days to level 120", {"regular"}, {kRegularDaysTo120Min, kRegularDaysTo120Max},
         [](const TimelineRun& r) -> std::optional<double> {
             // Measured on the full clock, nights and other absences included, unlike the active
             // player's hours of play above.
             if (const auto* row = First(r, [](const auto& x) { return Reached(x, kLastLevel); }))
                 return row->seconds / kDay;
             if (r.end() >= kRegularDaysTo120Max * kDay) return kNever;
             return std::nullopt;
         });
    gate("levels won on days 28 to 30", {"idle", "casual"}, {kLateLevelsMin, kNever},
         [](const TimelineRun& r) -> std::optional<double> {
             if (r.end() < 30 * kDay) return std::nullopt;
             // A level of 70 at day 28 and 72 at day 30 gives 2.
             return double(LevelAt(r, 30 * kDay, Seconds) - LevelAt(r, 28 * kDay, Seconds));
         });
    gate("level of the first lost wave", active, {double(kFirstLossMin), double(kFirstLossMax)},
         [](const TimelineRun& r) -> std::optional<double> {
             if (const auto* row = First(r, [](const auto& x) { return x.event == "lost"; }))
                 return double(row->level);
             // A full day of play without a loss gives kNever, which is above the upper limit: a
             // game that is too easy fails as well.
             if (r.played() >= kDay) return kNever;
             return std::nullopt;
         });
    gate("longest stall, no new best and no level won, before level 120 (min of play)", all,
         {-kNever, kStallMin}, [](const TimelineRun& r) -> std::optional<double> {
             if (r.played() < 10 * kMinute) return std::nullopt;
             const auto* reached = First(r, [](const auto& x) { return Reached(x, kLastLevel); });
             // The search ends where level 120 is reached, or at the end of the run. Either way
             // the run lasted to `until`, so the stretch after the last mark is counted.
             return LongestGap(
                        r, reached ? reached->played : r.played(),
                        [](const auto& row) { return row.event == "best" || row.event == "won"; }) /
                    kMinute;
         });
    gate("most gems held, in days of gem income", all, {-kNever, kGemDaysMax},
         [](const TimelineRun& r) -> std::optional<double> {
             // The check on end() also covers a run without rows, whose end() is 0, so back() is
             // valid; the check on gemsEarned keeps the division below away from zero.
             if (r.end() < kDay || r.rows.back().gemsEarned <= 0) return std::nullopt;
             const double perDay = double(r.rows.back().gemsEarned) / (r.end() / kDay);
             int most = 0;
             // The average covers the whole run, but gems held on the first day are ignored. With
             // 300 earned in 10 days the income is 30 a day, and a peak of 75 held gives 2.5.
             for (const auto& row : r.rows)
                 if (row.seconds >= kDay) most = std::max(most, row.gems);
             return most / perDay;
         });
    gate(fmt::format("8-hour return, best defender below {}, in minutes of the income before",
                     kReturnEarlyBest),
         all, {kReturnWorthEarlyMin, kNever},
         [](const TimelineRun& r) { return WorstReturn(r, kReturnHours, 0, kReturnEarlyBest); });
    gate(fmt::format("8-hour return, best defender {} or more, in minutes of the income before",
                     kReturnEarlyBest),
         all, {kReturnWorthMin, kNever}, [](const TimelineRun& r) {
             // The upper end is exclusive, so kLastLevel + 1 is needed to include a best defender
             // of 120.
             return WorstReturn(r, kReturnHours, kReturnEarlyBest, kLastLevel + 1);
         });
    gate("model against the game, hours to levels 30, 60, 90, 120 (largest gap %)", active,
         {-kNever, kModelGapPercent}, [&](const TimelineRun& r) -> std::optional<double> {
             if (model.empty()) return std::nullopt;
             double worst = 0;
             for (int level : {30, 60, 90, 120}) {
                 const auto m = model.find(level);
                 // A model that lacks one of the four levels fails the gate, whereas an empty one,
                 // the default, leaves it not measured.
                 if (m == model.end()) return kNever;
                 const auto* row = First(r, [&](const auto& x) { return Reached(x, level); });
                 // A level not reached fails only once the run has played twice the model's time:
                 // against 10 hours, a run of 15 gives nothing and one of 20 gives kNever. Either
                 // answer ends the figure, whatever the earlier levels showed.
                 if (!row)
                     return r.played() >= 2 * m->second ? std::optional(kNever) : std::nullopt;
                 // A gap counts the same in both directions: 11 hours or 9 hours against a model
                 // of 10 is 10 percent.
                 worst = std::max(worst, std::abs(row->played / m->second - 1) * 100);
             }
             return worst;
         });
    gate("most videos in one day", all, {-kNever, double(kVideosPerDayMax)},
         [](const TimelineRun& r) -> std::optional<double> {
             if (r.rows.empty()) return std::nullopt;
             int most = 0, dayStart = 0, day = 0;
             for (const auto& row : r.rows) {
                 const int d = int(row.seconds / kDay);
                 // videos is a running total, so each new day takes the total at its first row as
                 // its base. A day that opens at 40 and closes at 95 counts 55.
                 if (d != day) day = d, dayStart = row.videos;
                 most = std::max(most, row.videos - dayStart);
             }
             return double(most);
         });
    gate("smallest coins (log10) and gems seen", all, {0, kNever},
         [](const TimelineRun& r) -> std::optional<double> {
             if (r.rows.empty()) return std::nullopt;
             double v = kNever;
             // Takes the lowest of both quantities over the run, so a single gate fails if either
             // drops below zero.
             for (const auto& row : r.rows) v = std::min({v, row.log10Coins, double(row.gems)});
             return v;
         });
    return out;
}

std::string PacingGates::Format(const std::vector<GateResult>& results) {
    const std::vector<std::string>& styles = Styles();
    std::string s = fmt::format("| {:<76} | {:>9} |", "gate", "limit");
    for (const auto& st : styles) s += fmt::format(" {:>8} |", st);
    s += "      |\n";
    // The rule widths are the cell widths plus a blank on each side: 76 + 2, 9 + 2 and, for each
    // player, 8 + 2. A changed column width must be changed in both places.
    s += fmt::format("|{:-<78}|{:->11}|", "", "");
    for (size_t i = 0; i < styles.size(); ++i) s += fmt::format("{:->10}|", "");
    s += "------|\n";
    for (const GateResult& g : results) {
        s += fmt::format("| {:<76} | {:>9} |", g.name, g.limit);
        for (const auto& st : styles) {
            const auto f = g.figures.find(st);
            std::string cell = "-";
            if (f != g.figures.end())
                cell = std::isinf(f->second) ? "never" : fmt::format("{:.2f}", f->second);
            s += fmt::format(" {:>8} |", cell);
        }
        // A gate without figures shows "-" instead of "pass", although its pass flag is true.
        s += fmt::format(" {:<4} |\n", g.figures.empty() ? "-" : g.pass ? "pass" : "FAIL");
    }
    return s;
}

bool PacingGates::AllPass(const std::vector<GateResult>& results) {
    // Gates that were not measured count as passed, and an empty list gives true.
    return std::all_of(results.begin(), results.end(), [](const GateResult& g) { return g.pass; });
}

}  // namespace app
