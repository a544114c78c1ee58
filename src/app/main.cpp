/*
 * Parses the command line and runs exactly one mode: help, version, data check, save transfer or
 * the game. The order of the tests decides which wins when several are given.
 */
#include <cstdio>
#include <exception>

#include "app/DataCheck.h"
#include "app/GameApp.h"
#include "app/Options.h"
#include "app/SaveCommands.h"

int main(int argc, char** argv) {
    app::Options options;
    // Kept apart from the later try block so that usage errors return 2, while other exceptions
    // return 1.
    try {
        options = app::ParseOptions(argc, argv);
    } catch (const app::UsageError& e) {
        std::fprintf(stderr, "ramparts: %s\n\n%s", e.what(), app::UsageText().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("Idle Ramparts %s\n", RAMPARTS_VERSION);
        return 0;
    }
    try {
        if (options.checkData) return app::CheckData();
        if (!options.exportSave.empty() || !options.importSave.empty())
            return app::RunSaveCommand(options);
        return app::RunGame(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ramparts: %s\n", e.what());
        return 1;
    }
}
