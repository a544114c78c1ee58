// Prints every pacing gate against its figure from balance timelines; exit 1 when one fails.
//   ramparts_balance_gates STYLE:FILE.csv [STYLE:FILE.csv ...]
#include <cstdio>
#include <string>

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
    return app::PacingGates::AllPass(gates) ? 0 : 1;
}
