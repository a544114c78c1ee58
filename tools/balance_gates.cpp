// Prints every pacing gate against its figure from balance timelines, then what each run
// did besides merging (videos, wheel prizes, task and achievement rewards); exit 1 when a
// gate fails.
//   ramparts_balance_gates STYLE:FILE.csv [STYLE:FILE.csv ...]
#include <cstdio>
#include <string>
#include <vector>

#include "app/PacingGates.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s STYLE:FILE.csv ...\n", argv[0]);
        return 2;
    }
    std::vector<app::TimelineRun> runs;
    try {
        for (int i = 1; i < argc; ++i) runs.push_back(app::PacingGates::Load(argv[i]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const auto gates = app::PacingGates::Check(runs);
    std::fputs(app::PacingGates::Format(gates).c_str(), stdout);
    std::printf("\n| %-28s | %6s | %5s | %6s | %12s | %12s |\n", "run", "days", "level", "videos",
                "wheel prizes", "task rewards");
    for (int i = 1; i < argc; ++i) {
        const app::TimelineRun& r = runs[size_t(i - 1)];
        if (r.rows.empty()) continue;
        const auto& last = r.rows.back();
        std::string name = argv[i];
        if (const size_t slash = name.rfind('/'); slash != std::string::npos)
            name = r.style + ":" + name.substr(slash + 1);
        std::printf("| %-28s | %6.2f | %5d | %6d | %12d | %12d |\n", name.c_str(), r.end() / 86400,
                    last.level, last.videos, last.spins, last.claims);
    }
    return app::PacingGates::AllPass(gates) ? 0 : 1;
}
