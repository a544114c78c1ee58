// Fixture: an include that keeps to the order.
#include <string>

#include "engine/core/Log.h"
