// Built only by the test layers_hold, which expects it not to compile: the game's include
// roots have no backend in them.
#include "engine/backend/headless/HeadlessPlatform.h"
