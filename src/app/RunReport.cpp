/*
 * Gathers a run's figures into JSON, keeping the order in which they are added, and writes them to
 * a file.
 */
#include "app/RunReport.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "engine/core/Log.h"
#include "game/core/Logs.h"

namespace app {

bool WriteRunReport(const std::string& file, long frames, double simSeconds) {
    nlohmann::ordered_json r;
    r["frames"] = frames;
    r["simSeconds"] = simSeconds;
    FillReport(r);
    r["errorsLogged"] = eng::EngineLog::ErrorCount() + Logs::errorCount();
    std::ofstream out(file, std::ios::binary);
    // The flush makes a failed write show here, not unseen in the destructor.
    return out && (out << r.dump(2) << '\n') && out.flush();
}

}  // namespace app
