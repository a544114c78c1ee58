/*
 * Settles the inputs of a run up front: the data folder first, then the timeline file, then the
 * script, with a RunError for a failure at any of these steps.
 */
#include "app/RunPlan.h"

#include <fstream>

#include "app/DataDir.h"
#include "app/RunError.h"
#include "engine/resources/Resources.h"

namespace app {

RunPlan RunPlan::Make(const Options& o) {
    RunPlan plan;
    plan.dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    try {
        PrepareDataDir(plan.dataDir);
    } catch (const DataDirError& e) {
        throw RunError(1, e.what());
    }
    // Opening with trunc creates or empties the file now, so an unwritable path stops the run
    // before it starts.
    if (!o.timeline.empty() && !std::ofstream(o.timeline, std::ios::trunc))
        throw RunError(1, "cannot write the timeline '" + o.timeline + "'");
    if (o.script.empty()) return plan;
    auto text = eng::Resources::ReadFile(o.script);
    if (!text) throw RunError(2, "cannot read the script '" + o.script + "'");
    try {
        plan.actions = ParseScript(*text, o.script);
    } catch (const ScriptError& e) {
        throw RunError(2, e.what());
    }
    plan.haveScript = true;
    return plan;
}

}  // namespace app
