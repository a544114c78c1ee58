#pragma once
// The pacing gates: figures read from the timelines of balance runs, each held against the
// limit written in assets/tables/README.md, with a figure for every player it concerns. A
// gate whose figure no run can give (a run too short, no run of that player) is reported as
// not measured and does not fail.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct TimelineRun {
    std::string style;  // active, regular, idle or casual
    struct Row {
        double seconds = 0, played = 0;
        int level = 0, wave = 0, maxDefender = 0, gems = 0;
        int videos = 0, spins = 0, claims = 0;
        double log10Coins = 0, coinsEarned = 0, offlinePaid = 0;
        long long gemsEarned = 0;
        std::string event;
    };
    std::vector<Row> rows;
    double end() const { return rows.empty() ? 0 : rows.back().seconds; }
    double played() const { return rows.empty() ? 0 : rows.back().played; }
};

// The table generator's own model of the active player: seconds of play to a level.
using ModelCurve = std::map<int, double>;

struct GateResult {
    std::string name, limit;
    // The worst over each player's runs; a player without a figure is not listed.
    std::map<std::string, double> figures;
    std::optional<double> figure;  // the worst over every player; none when not measured
    bool pass = true;
};

class PacingGates {
  public:
    // The players, in the order the gates print them.
    static const std::vector<std::string>& Styles();
    // Throws std::runtime_error naming the line for a row it cannot read.
    static TimelineRun Parse(const std::string& style, const std::string& csv);
    // "STYLE:FILE.csv" as the balance tools take it; throws std::runtime_error.
    static TimelineRun Load(const std::string& styleAndFile);
    // "LEVEL SECONDS" lines as `ramparts_table_gen --curve` prints them.
    static ModelCurve ParseModel(const std::string& text);
    static std::vector<GateResult> Check(const std::vector<TimelineRun>& runs,
                                         const ModelCurve& model = {});
    // The table as printed by `make balance`.
    static std::string Format(const std::vector<GateResult>& results);
    static bool AllPass(const std::vector<GateResult>& results);
};

}  // namespace app
