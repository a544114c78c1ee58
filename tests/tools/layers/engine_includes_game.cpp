// Built only by the test layers_hold, which expects it not to compile: the engine's include
// root has no game in it.
#include "game/core/AppMain.h"
