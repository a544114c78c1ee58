/*
 * Measures recorded runs of simulated players against fixed limits on how fast the game
 * progresses. Parse turns a CSV into rows, Check applies each gate to the runs of its style and
 * keeps the worst figure, and Format and AllPass turn the results into a table and a verdict. The
 * helpers stop at the first row past their time limit, so rows must be in time order. A gate that
 * finds no run to measure keeps an empty figure and counts as passed.
 */
#include "app/PacingGates.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace app {
namespace {

// In seconds, like the rows; a figure is divided by one of these to reach the unit of its limit.
constexpr double kMinute = 60, kHour = 3600, kDay = 86400;
constexpr int kLastLevel = 120;

// The limits, in the units printed. Keep them equal to the table in assets/tables/README.md.
constexpr double kFirstMergeMin = 1;
constexpr double kFirstBossWaveMin = 3;
constexpr double kFirstBossWonMin = 4;
constexpr double kBestWaitEarlyMin = 10;   // first 2 hours
constexpr double kBestWaitWholeHours = 4;  // until the best defender stops rising
constexpr double kStallMin = 45;           // no new best and no level won
constexpr double kActiveDaysTo120 = 3;
constexpr double kIdleLevelAt30Days = 60;
constexpr double kCasualLevelAt30Days = 40;
constexpr double kRatioMin = 5, kRatioMax = 60;

// First time a row matches, in seconds.
std::optional<double> First(const TimelineRun& r,
                            const std::function<bool(const TimelineRun::Row&)>& f) {
    for (const auto& row : r.rows)
        if (f(row)) return row.seconds;
    return std::nullopt;
}

// The longest time between two rows for which `mark` holds, within [0, until]; the stretch
// after the last mark counts too, up to `until` (when the run lasted that long).
double LongestGap(const TimelineRun& r, double until,
                  const std::function<bool(const TimelineRun::Row&)>& mark) {
    // The first wait counts from time 0. With marks at 100 and 400 and until at 1000, a run
    // lasting 1200 gives gaps of 100, 300 and 600, so 600. Had it ended at 900, the open stretch
    // would not count and the answer would be 300.
    double last = 0, longest = 0;
    for (const auto& row : r.rows) {
        if (row.seconds > until) break;
        if (mark(row)) {
            longest = std::max(longest, row.seconds - last);
            last = row.seconds;
        }
    }
    if (r.end() >= until) longest = std::max(longest, until - last);
    return longest;
}

// The level in the last row at or before t, or 0 when there is none.
int LevelAt(const TimelineRun& r, double t) {
    int level = 0;
    for (const auto& row : r.rows) {
        if (row.seconds > t) break;
        level = row.level;
    }
    return level;
}

// An empty result is not skipped by the gate but counted as a failure, since level 120 was never
// reached.
std::optional<double> DaysTo120(const TimelineRun& r) {
    auto t = First(r, [](const auto& row) { return row.level >= kLastLevel; });
    if (t) return *t / kDay;
    return std::nullopt;
}

// The time at which the best defender reached its final level (the end of its rise).
double BestSettled(const TimelineRun& r) {
    // Only a strict rise moves the time: best defenders 3 at 100 s, 5 at 400 s and 5 at 900 s give
    // 400.
    double t = 0;
    int best = 0;
    for (const auto& row : r.rows)
        if (row.maxDefender > best) best = row.maxDefender, t = row.seconds;
    return t;
}

}  // namespace

TimelineRun PacingGates::Parse(const std::string& style, const std::string& csv) {
    TimelineRun run;
    run.style = style;
    std::istringstream in(csv);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Counts the header and blank lines too, so the number in the error message matches the
        // line in the file.
        ++n;
        if (n == 1 || line.empty()) continue;
        std::vector<std::string> cells;
        std::stringstream ls(line);
        std::string cell;
        while (std::getline(ls, cell, ',')) cells.push_back(cell);
        // getline gives no last cell after a trailing comma, so a row with an empty event would
        // come out one short of 12.
        if (line.back() == ',') cells.push_back("");
        try {
            // Cells 6 and 7 are counted but not read. A wrong count joins the failed conversions
            // in the catch below, so both name the line.
            if (cells.size() != 12) throw std::invalid_argument("columns");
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
            row.event = cells[11];
            run.rows.push_back(row);
        } catch (const std::exception&) {
            throw std::runtime_error(fmt::format("timeline line {}: cannot read '{}'", n, line));
        }
    }
    return run;
}

TimelineRun PacingGates::Load(const std::string& arg) {
    // Splits at the first colon, so the file path may contain more of them. The style is not
    // checked here; one that no gate asks for still takes part in the check on negative amounts.
    const size_t colon = arg.find(':');
    if (colon == std::string::npos)
        throw std::runtime_error("'" + arg + "': expected STYLE:FILE.csv");
    std::ifstream in(arg.substr(colon + 1), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read '" + arg.substr(colon + 1) + "'");
    std::stringstream s;
    s << in.rdbuf();
    return Parse(arg.substr(0, colon), s.str());
}

std::vector<GateResult> PacingGates::Check(const std::vector<TimelineRun>& runs) {
    std::vector<GateResult> out;
    // The pointers lead into runs, so they are good only while that vector is left unchanged.
    auto of = [&](const std::string& style) {
        std::vector<const TimelineRun*> v;
        for (const auto& r : runs)
            if (r.style == style) v.push_back(&r);
        return v;
    };
    // The worst figure over the runs of one player (largest unless `smallest`).
    auto gate = [&](const std::string& name, const std::string& limit, const std::string& style,
                    double minLength, bool smallest, double bound,
                    const std::function<std::optional<double>(const TimelineRun&)>& figure) {
        GateResult g{name, limit, std::nullopt, true};
        for (const TimelineRun* r : of(style)) {
            // A run too short to judge is left out, not failed.
            if (r->end() < minLength) continue;
            std::optional<double> f = figure(*r);
            // A milestone never reached counts as past any limit.
            const double v = f ? *f : (smallest ? -1e300 : 1e300);
            // Keeps the worst run: first merges at 0.5 and 1.4 minutes give 1.4, which fails a
            // limit of 1. With smallest set, levels 62 and 58 give 58, which fails a limit of 60.
            if (!g.figure || (smallest ? v < *g.figure : v > *g.figure)) g.figure = v;
        }
        // The bound itself still passes.
        if (g.figure) g.pass = smallest ? *g.figure >= bound : *g.figure <= bound;
        out.push_back(g);
    };
    auto minutes = [](std::optional<double> s) -> std::optional<double> {
        if (s) return *s / kMinute;
        return std::nullopt;
    };

    gate("active: first merge (min)", fmt::format("<= {}", kFirstMergeMin), "active",
         kFirstMergeMin * kMinute, false, kFirstMergeMin, [&](const TimelineRun& r) {
             return minutes(First(r, [](const auto& row) { return row.event == "first-merge"; }));
         });
    gate("active: first boss wave (min)", fmt::format("<= {}", kFirstBossWaveMin), "active",
         kFirstBossWaveMin * kMinute, false, kFirstBossWaveMin, [&](const TimelineRun& r) {
             // Any row past level 1 counts whatever its wave, since the third wave may have gone
             // by between two rows.
             return minutes(First(r, [](const auto& row) {
                 return row.level > 1 || (row.level == 1 && row.wave >= 3);
             }));
         });
    gate("active: first boss won (min)", fmt::format("<= {}", kFirstBossWonMin), "active",
         kFirstBossWonMin * kMinute, false, kFirstBossWonMin, [&](const TimelineRun& r) {
             return minutes(First(r, [](const auto& row) { return row.level >= 2; }));
         });
    // A run without a single "best" event in this window gives the full 120 minutes and fails.
    gate("active: longest wait for a new best defender, first 2 h (min)",
         fmt::format("<= {}", kBestWaitEarlyMin), "active", 2 * kHour, false, kBestWaitEarlyMin,
         [&](const TimelineRun& r) {
             return LongestGap(r, 2 * kHour, [](const auto& row) { return row.event == "best"; }) /
                    kMinute;
         });
    gate("active: longest wait for a new best defender, whole game (h)",
         fmt::format("<= {}", kBestWaitWholeHours), "active", kDay, false, kBestWaitWholeHours,
         [&](const TimelineRun& r) {
             // The window closes at the last rise, so the time after the final best defender is
             // not held against the run.
             return LongestGap(r, BestSettled(r),
                               [](const auto& row) { return row.event == "best"; }) /
                    kHour;
         });
    gate("active: longest stall without a new best or a level won (min)",
         fmt::format("<= {}", kStallMin), "active", 10 * kMinute, false, kStallMin,
         [&](const TimelineRun& r) {
             // Until level 120, or the end of the run.
             auto reached = First(r, [](const auto& row) { return row.level >= kLastLevel; });
             return LongestGap(
                        r, reached ? *reached : r.end(),
                        [](const auto& row) { return row.event == "best" || row.event == "won"; }) /
                    kMinute;
         });
    gate("active: days to level 120", fmt::format("<= {}", kActiveDaysTo120), "active",
         kActiveDaysTo120 * kDay, false, kActiveDaysTo120, DaysTo120);
    // The limit is a minimum here, so smallest is true and the lowest level over the runs decides.
    gate("idle: level reached in 30 days", fmt::format(">= {}", kIdleLevelAt30Days), "idle",
         30 * kDay, true, kIdleLevelAt30Days,
         [](const TimelineRun& r) { return double(LevelAt(r, 30 * kDay)); });
    gate("casual: level reached in 30 days", fmt::format(">= {}", kCasualLevelAt30Days), "casual",
         30 * kDay, true, kCasualLevelAt30Days,
         [](const TimelineRun& r) { return double(LevelAt(r, 30 * kDay)); });

    // Active against idle: how many times sooner the active player reaches the level the idle
    // player has after 30 days. Both ends matter: idle must stay worth it, active must pay.
    {
        GateResult g{"active/idle: times sooner to the idle player's 30-day level",
                     fmt::format("{} to {}", kRatioMin, kRatioMax), std::nullopt, true};
        for (const TimelineRun* idle : of("idle")) {
            if (idle->end() < 30 * kDay) continue;
            const int level = LevelAt(*idle, 30 * kDay);
            // The idle player's own time to that level is used, not the full 30 days. If idle
            // first has it after 28 days and active after 2, the ratio is 14, which lies within 5
            // to 60.
            auto ti = First(*idle, [&](const auto& row) { return row.level >= level; });
            for (const TimelineRun* active : of("active")) {
                auto ta = First(*active, [&](const auto& row) { return row.level >= level; });
                // A pair is left out when the active run never got to the level, or had it at time
                // 0, which would divide by zero.
                if (!ti || !ta || *ta <= 0) continue;
                const double ratio = *ti / *ta;
                // The figure is the smallest ratio, but each pair is tested against both ends.
                // Ratios of 12 and 75 therefore print 12.00 and still fail.
                if (!g.figure || ratio < *g.figure) g.figure = ratio;
                if (ratio < kRatioMin || ratio > kRatioMax) g.pass = false;
            }
        }
        out.push_back(g);
    }

    // No amount ever negative, in any run.
    {
        GateResult g{"all: smallest coins (log10) and gems seen", ">= 0", std::nullopt, true};
        for (const auto& r : runs)
            for (const auto& row : r.rows) {
                // Coins and gems are in different units, which does no harm because only the sign
                // is tested.
                const double v = std::min(row.log10Coins, double(row.gems));
                if (!g.figure || v < *g.figure) g.figure = v;
            }
        if (g.figure) g.pass = *g.figure >= 0;
        out.push_back(g);
    }
    return out;
}

std::string PacingGates::Format(const std::vector<GateResult>& results) {
    std::string s =
        fmt::format("| {:<68} | {:>9} | {:>12} | {:<5} |\n", "gate", "limit", "figure", "");
    // Each rule is two wider than its column, 70 for 68, to cover the space on either side of the
    // text.
    s += fmt::format("|{:-<70}|{:->11}|{:->14}|{:-<7}|\n", "", "", "", "");
    for (const GateResult& g : results) {
        std::string figure = "not measured";
        // Check marks a milestone never reached with 1e300 or its negative; 1e100 lies far beyond
        // real figures, so only those print as "never".
        if (g.figure)
            figure = std::abs(*g.figure) > 1e100 ? "never" : fmt::format("{:.2f}", *g.figure);
        s += fmt::format("| {:<68} | {:>9} | {:>12} | {:<5} |\n", g.name, g.limit, figure,
                         !g.figure ? "-"
                         : g.pass  ? "pass"
                                   : "FAIL");
    }
    return s;
}

// Gates without a figure keep their initial pass, so they do not fail the whole, and an empty list
// passes too.
bool PacingGates::AllPass(const std::vector<GateResult>& results) {
    return std::all_of(results.begin(), results.end(), [](const GateResult& g) { return g.pass; });
}

}  // namespace app
