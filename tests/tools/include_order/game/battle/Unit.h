// Fixture: the battle may include neither the engine store nor the interface.
#include "engine/storage/PrefStore.h"
#include "game/state/Data.h"
#include "game/ui/Window.h"
