#pragma once
// What a run needs from its options before anything starts: the data folder, prepared, and
// the script, read and parsed. Errors come as RunError (1 for the folder, 2 for the script).
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Script.h"

namespace app {

struct RunPlan {
    std::string dataDir;
    std::vector<ScriptAction> actions;
    bool haveScript = false;

    static RunPlan Make(const Options& options);
};

}  // namespace app
