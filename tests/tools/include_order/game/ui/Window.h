// Fixture: the interface may include the battle.
#include "game/battle/Unit.h"
