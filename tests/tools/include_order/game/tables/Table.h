// Fixture: the tables may not include the interface.
#include "game/core/Fine.h"
#include "game/ui/Window.h"
