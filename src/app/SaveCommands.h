#pragma once
// --export-save FILE and --import-save FILE: the save of the data folder to and from one
// text file, run instead of the game.
#include "app/Options.h"

namespace app {

// Returns the exit code: 0 done, 1 refused (the reason on stderr; nothing changed).
int RunSaveCommand(const Options& options);

}  // namespace app
