// Fixture: the engine includes nothing of the game.
#include "game/core/Fine.h"
