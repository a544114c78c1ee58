#include "game/platform/ADWrap.h"

bool ADWrap::IsVideoPrepared() {
    return false;
}
