/*
 * Exports or imports a save without starting the game. An import is first checked with no store
 * open; then both directions share one path: load the settings, make the data folder's SQLite
 * store the current one, transfer, and take the store away again. Failures are printed to stderr
 * and give exit code 1.
 */
#include "app/SaveCommands.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/SqlitePrefStore.h"
#include "game/state/SaveTransfer.h"

namespace app {

int RunSaveCommand(const Options& o) {
    const std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    // Export wins when both options are set.
    const bool exporting = !o.exportSave.empty();
    const std::string& file = exporting ? o.exportSave : o.importSave;
    // With an error code, exists() returns false instead of throwing, so a folder that cannot be
    // looked at counts as having no save.
    std::error_code ec;
    // An export of a folder that holds no save would only make an empty one there.
    if (exporting && !std::filesystem::exists(
                         std::filesystem::path(dataDir) / eng::SqlitePrefStore::kFileName, ec)) {
        std::fprintf(stderr, "ramparts: cannot export: there is no save in '%s'\n",
                     dataDir.c_str());
        return 1;
    }
    eng::ScopedContext context;
    // A refused file must not even create the save of a fresh folder.
    if (!exporting) {
        try {
            eng::Settings::Load();
            if (auto check = SaveTransfer::Check(file); !check.ok) {
                std::fprintf(stderr, "ramparts: cannot import '%s': %s; nothing changed\n",
                             file.c_str(), check.message.c_str());
                return 1;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "ramparts: %s\n", e.what());
            return 1;
        }
    }
    // Added after the early returns above, so they need not clear it. A string_view need not end
    // in a zero, hence the explicit length.
    eng::EngineLog::AddSink([](eng::LogLevel level, std::string_view text) {
        if (level >= eng::LogLevel::Warning)
            std::fprintf(stderr, "ramparts: %.*s\n", int(text.size()), text.data());
    });
    SaveTransfer::Outcome outcome;
    try {
        eng::Settings::Load();
        eng::PrefStore::SetCurrent(std::make_unique<eng::SqlitePrefStore>(dataDir));
        outcome = exporting ? SaveTransfer::Export(file) : SaveTransfer::Import(file);
    } catch (const std::exception& e) {
        outcome = {false, e.what()};
    }
    // Reached after success and caught exceptions alike, while the context still exists.
    eng::PrefStore::SetCurrent(nullptr);
    eng::EngineLog::ClearSinks();
    if (!outcome.ok) {
        std::fprintf(stderr, "ramparts: cannot %s '%s': %s; nothing changed\n",
                     exporting ? "export to" : "import", file.c_str(), outcome.message.c_str());
        return 1;
    }
    std::printf("%s\n", outcome.message.c_str());
    return 0;
}

}  // namespace app
