#pragma once
// The pacing gates: figures read from the timelines of balance runs, each held against the
// limit written in assets/tables/README.md. A gate whose figure a run cannot give (a run too
// short, no run of that player) is reported as not measured and does not fail.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct TimelineRun {
    std::string style;  // active, idle or casual
    struct Row {
        double seconds = 0;
        int level = 0, wave = 0, maxDefender = 0, gems = 0;
        int videos = 0, spins = 0, claims = 0;
        double log10Coins = 0;
        std::string event;
    };
    std::vector<Row> rows;
    double end() const { return rows.empty() ? 0 : rows.back().seconds; }
};

struct GateResult {
    std::string name, limit;
    std::optional<double> figure;  // the worst over the runs; none when not measured
    bool pass = true;
};

class PacingGates {
  public:
    // Throws std::runtime_error naming the line for a row it cannot read.
    static TimelineRun Parse(const std::string& style, const std::string& csv);
    // "STYLE:FILE.csv" as the balance tools take it; throws std::runtime_error.
    static TimelineRun Load(const std::string& styleAndFile);
    static std::vector<GateResult> Check(const std::vector<TimelineRun>& runs);
    // The table as printed by `make balance`.
    static std::string Format(const std::vector<GateResult>& results);
    static bool AllPass(const std::vector<GateResult>& results);
};

}  // namespace app
