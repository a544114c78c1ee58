#pragma once
// Sums the voices of a run into 44.1 kHz interleaved stereo float frames. Each voice plays
// one clip with its own volume, pitch (resampled by linear interpolation) and loop flag.
// The device thread pulls frames with Mix(); with no device the engine calls Advance() with
// the frame time so voices still end on time. While a device pulls it (SetShared), every
// operation takes the mixer's lock, so the game's thread and the device's thread may call it
// at once; alone, the game's thread takes none. A soft limiter rides the
// sum down whenever it would leave [-1, 1]. Volume changes and stops are ramped over a few
// milliseconds so they never click.
#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

class AudioMixer {
  public:
    static constexpr int kSampleRate = AudioClip::kSampleRate;
    static constexpr int kChannels = 2;
    static constexpr int kMaxVoices = 64;
    // Volume ramps and stop fades take this many frames (about 6 ms).
    static constexpr int kRampFrames = 256;
    // The limiter keeps every output sample within this bound.
    static constexpr float kLimit = 0.89f;
    static constexpr float kMinPitch = 0.01f, kMaxPitch = 8.f;

    // Ids are never reused within a run; 0 names no voice. The low bits name the voice's
    // slot, so finding a voice by id is one look, however often the game asks.
    using VoiceId = uint64_t;

    AudioMixer();

    // Starts `clip` from its beginning. When all voices are busy the oldest one-shot voice
    // (or, failing that, the oldest loop) gives way. Returns 0 for an empty clip.
    VoiceId Play(AudioClipPtr clip, float volume = 1, float pitch = 1, bool loop = false);
    // Fades the voice out over kRampFrames; it no longer counts as playing at once.
    void Stop(VoiceId id);
    void StopAll();
    bool IsPlaying(VoiceId id) const;
    void SetVolume(VoiceId id, float volume);
    void SetPitch(VoiceId id, float pitch);
    void SetLoop(VoiceId id, bool loop);
    // Seconds into the clip; -1 when the voice is not playing.
    double Position(VoiceId id) const;
    // Voices that still make sound (playing or fading out).
    int ActiveVoices() const;
    // Whether a device's thread pulls this mixer: set before the device starts, cleared once
    // it has stopped (the audio system does both). Mix() always takes the lock.
    void SetShared(bool shared) { m_shared = shared; }
    void SetMasterVolume(float volume);
    float masterVolume() const;

    // Writes `frames` interleaved stereo frames to `out` and moves every voice on.
    void Mix(float* out, int frames);
    // Moves every voice on by `seconds` without producing sound (no device).
    void Advance(double seconds);

  private:
    enum class State { Free, Playing, Stopping };
    struct Voice {
        State state = State::Free;
        VoiceId id = 0;
        AudioClipPtr clip;
        uint64_t pos = 0;   // frames, 32.32 fixed point
        uint64_t step = 0;  // pitch, 32.32 fixed point
        float gain = 0, target = 0;
        bool loop = false;
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    Voice& Allocate();
    void Release(Voice& v);
    // Wraps a looping voice or ends a one-shot once its position is past the clip.
    bool WrapOrEnd(Voice& v);
    void MixVoice(Voice& v, float* out, int frames);
    void SkipVoice(Voice& v, uint64_t frames);
    // Calls `f` on every voice in use, in slot order (the order the mix adds them up).
    template <class F>
    void ForEachBusy(F f);
    void Limit(float* out, int frames);
    // The lock when a device may be mixing at the same time; none otherwise.
    std::unique_lock<std::mutex> Lock() const {
        return m_shared ? std::unique_lock(m_mutex) : std::unique_lock<std::mutex>();
    }

    static constexpr int kSlotBits = 6;
    static_assert(kMaxVoices <= 1 << kSlotBits);

    mutable std::mutex m_mutex;
    // Read and written by the game's thread only.
    bool m_shared = false;
    std::array<Voice, kMaxVoices> m_voices;
    // One bit per slot whose voice is not free, so a quiet mixer costs nothing to run.
    uint64_t m_busy = 0;
    static_assert(kMaxVoices <= 64);
    uint64_t m_nextSerial = 1;
    float m_master = 1, m_appliedMaster = 1;
    float m_limiterGain = 1;
    double m_advanceCarry = 0;
};

}  // namespace eng
