#pragma once
// The window's sound device: SDL's default output opened for 44.1 kHz stereo float, whose
// callback pulls the mixer on SDL's audio thread (SDL converts if the hardware wants
// another format). Any failure to open is one line in the log and no sound. Honours
// SDL_AUDIODRIVER, so "disk" writes the sound to SDL's file instead of a speaker.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/IAudioOutput.h"

namespace eng {

class SdlSubsystem;

class SdlAudioOutput : public IAudioOutput {
  public:
    SdlAudioOutput();
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool Start(AudioMixer& mixer) override;
    void Stop() override;
    bool IsRunning() const override;
    std::string Describe() const override;

  private:
    static void Callback(void* self, uint8_t* stream, int len);

    AudioMixer* m_mixer = nullptr;
    uint32_t m_device = 0;
    std::unique_ptr<SdlSubsystem> m_sdl;
    std::string m_describe;
};

}  // namespace eng
