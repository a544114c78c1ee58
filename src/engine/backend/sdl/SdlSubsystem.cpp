#include "engine/backend/sdl/SdlSubsystem.h"

#include <cstdlib>

namespace eng {

SdlSubsystem::SdlSubsystem(Uint32 flags) : m_flags(flags) {
    if (flags == 0) {
        m_ok = true;
        return;
    }
    if (SDL_InitSubSystem(flags) == 0) {
        m_ok = true;
    } else {
        m_error = SDL_GetError();
        m_flags = 0;
    }
}

SdlSubsystem::~SdlSubsystem() {
    if (m_flags) SDL_QuitSubSystem(m_flags);
}

void SdlSubsystem::UseDummyDrivers() {
    // The environment as well as the hints: the audio module may start SDL on its own.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
}

}  // namespace eng
