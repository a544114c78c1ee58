#pragma once
// --report: the JSON summary written at the end of a run (frames, game time, the game's
// fields, errors logged).
#include <string>

namespace app {

// False when the file cannot be written.
bool WriteRunReport(const std::string& file, long frames, double simSeconds);

}  // namespace app
