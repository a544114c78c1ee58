/*
 * Feeds an AudioMixer to SDL's default playback device. Start brings up the audio subsystem, opens
 * the device paused and unpauses it last; SDL's audio thread then asks Callback for each buffer
 * until Stop closes the device.
 */
#include "engine/backend/sdl/SdlAudioOutput.h"

#include <SDL.h>
#include <fmt/format.h>

#include "engine/audio/AudioMixer.h"
#include "engine/backend/sdl/SdlSubsystem.h"
#include "engine/core/Log.h"

namespace eng {

SdlAudioOutput::SdlAudioOutput() = default;

SdlAudioOutput::~SdlAudioOutput() {
    Stop();
}

void SdlAudioOutput::Callback(void* self, uint8_t* stream, int len) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    // `len` counts bytes and a frame holds one float per channel, so a stereo buffer of 8192 bytes
    // is 1024 frames.
    const int frames = len / int(sizeof(float) * AudioMixer::kChannels);
    out->m_mixer->Mix(reinterpret_cast<float*>(stream), frames);
}

bool SdlAudioOutput::Start(AudioMixer& mixer) {
    // A repeated Start closes the running device first, so its callback never sees the mixer
    // pointer change.
    Stop();
    m_sdl = std::make_unique<SdlSubsystem>(SDL_INIT_AUDIO);
    if (!m_sdl->ok()) {
        EngineLog::Warning(fmt::format("audio: no sound ({})", m_sdl->error()));
        m_sdl.reset();
        return false;
    }
    // Set before the device runs, because Callback uses the pointer unchecked.
    m_mixer = &mixer;
    SDL_AudioSpec want{};
    want.freq = AudioMixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::kChannels;
    // About 23 ms: short enough for a button's click to feel immediate.
    want.samples = 1024;
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_device == 0) {
        EngineLog::Warning(fmt::format("audio: no sound device ({})", SDL_GetError()));
        Stop();
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    m_describe = fmt::format("{} at {} Hz, {} frames a buffer", driver ? driver : "?", have.freq,
                             have.samples);
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SdlAudioOutput::Stop() {
    if (m_device) {
        // Closing waits for a running callback, so the mixer is free afterwards.
        SDL_CloseAudioDevice(m_device);
        m_device = 0;
    }
    // The subsystem goes only after its device is closed; after a failed open this is all there is
    // to undo.
    m_sdl.reset();
    m_mixer = nullptr;
}

bool SdlAudioOutput::IsRunning() const {
    return m_device != 0 && SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_PLAYING;
}

std::string SdlAudioOutput::Describe() const {
    return m_describe;
}

}  // namespace eng
