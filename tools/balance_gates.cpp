// Prints every pacing gate against its figure for every player from balance timelines,
// then what each run did besides merging (videos, wheel prizes, task and achievement
// rewards); exit 1 when a gate fails. `model:FILE` gives the table generator's curve
// (`ramparts_table_gen --curve`) for the gate that compares it with the game.
//   ramparts_balance_gates [model:FILE] STYLE:FILE.csv [STYLE:FILE.csv ...]
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/PacingGates.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s STYLE:FILE.csv ...\n", argv[0]);
        return 2;
    }
    std::vector<app::TimelineRun> runs;
    std::vector<std::string> names;
    app::ModelCurve model;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg.rfind("model:", 0) == 0) {
                std::ifstream in(arg.substr(6), std::ios::binary);
                if (!in) throw std::runtime_error("cannot read '" + arg.substr(6) + "'");
                std::stringstream text;
                text << in.rdbuf();
                model = app::PacingGates::ParseModel(text.str());
                continue;
            }
            runs.push_back(app::PacingGates::Load(arg));
            names.push_back(arg);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const auto gates = app::PacingGates::Check(runs, model);
    std::fputs(app::PacingGates::Format(gates).c_str(), stdout);
    std::printf("\n| %-28s | %6s | %7s | %5s | %6s | %12s | %12s | %10s |\n", "run", "days",
                "hours", "level", "videos", "wheel prizes", "task rewards", "gems got");
    for (size_t i = 0; i < runs.size(); ++i) {
        const app::TimelineRun& r = runs[i];
        if (r.rows.empty()) continue;
        const auto& last = r.rows.back();
        std::string name = names[i];
        if (const size_t slash = name.rfind('/'); slash != std::string::npos)
            name = r.style + ":" + name.substr(slash + 1);
        std::printf("| %-28s | %6.2f | %7.1f | %5d | %6d | %12d | %12d | %10lld |\n", name.c_str(),
                    r.end() / 86400, r.played() / 3600, last.level, last.videos, last.spins,
                    last.claims, last.gemsEarned);
    }
    return app::PacingGates::AllPass(gates) ? 0 : 1;
}
