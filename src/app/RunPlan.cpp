/*
 * Resolves the options that can fail before the game starts: it prepares the data folder, tests
 * the timeline path, and loads and parses the script. Failures of these steps become a RunError
 * with an exit code.
 */
#include "app/RunPlan.h"

#include <fmt/format.h>

#include <fstream>

#include "app/DataDir.h"
#include "app/InputFile.h"
#include "app/RunError.h"

namespace app {

RunPlan RunPlan::Make(const Options& o) {
    RunPlan plan;
    plan.dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    try {
        PrepareDataDir(plan.dataDir);
    } catch (const DataDirError& e) {
        throw RunError(1, e.what());
    }
    // Creates or empties the file now, so an unwritable path stops the run at its start.
    if (!o.timeline.empty() && !std::ofstream(o.timeline, std::ios::trunc))
        throw RunError(1, "cannot write the timeline '" + o.timeline + "'");
    if (o.script.empty()) return plan;
    std::string text;
    switch (InputFile::Read(o.script, text)) {
        case InputFile::Result::Ok:
            break;
        case InputFile::Result::Unreadable:
            throw RunError(2, "cannot read the script '" + o.script + "'");
        case InputFile::Result::TooLarge:
            throw RunError(2, fmt::format("the script '{}' is larger than {} bytes", o.script,
                                          InputFile::kMaxBytes));
    }
    try {
        plan.actions = ParseScript(text, o.script);
    } catch (const ScriptError& e) {
        throw RunError(2, e.what());
    }
    // Set even if the script holds only comments and gives no actions.
    plan.haveScript = true;
    return plan;
}

}  // namespace app
