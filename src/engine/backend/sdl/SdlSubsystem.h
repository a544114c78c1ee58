#pragma once
// Reference-counted start of SDL subsystems: each backend object that needs video, events
// or fonts holds one of these for its lifetime, so several can share SDL without one
// shutting it down under another.
#include <SDL.h>

#include <string>

namespace eng {

class SdlSubsystem {
  public:
    // `flags` are SDL_INIT_* values; 0 starts nothing (the software renderer needs no init).
    explicit SdlSubsystem(Uint32 flags);
    ~SdlSubsystem();
    SdlSubsystem(const SdlSubsystem&) = delete;
    SdlSubsystem& operator=(const SdlSubsystem&) = delete;

    bool ok() const { return m_ok; }
    const std::string& error() const { return m_error; }

    // Routes SDL's video and audio to its dummy drivers; call before any SDL init.
    static void UseDummyDrivers();

  private:
    Uint32 m_flags;
    bool m_ok = false;
    std::string m_error;
};

}  // namespace eng
