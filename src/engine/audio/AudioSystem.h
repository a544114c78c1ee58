#pragma once
// The run's audio: one mixer and the device output that pulls it. It lives in the run's
// context (AudioSystem::Current()), so every audio source of the run plays through the same
// mixer, and is torn down with the context. With a device, the device's thread drives the
// mixer by counting the samples it takes; without one (headless, no device, device lost)
// the engine's unscaled frame time advances the voices, so they still end on time and the
// game never notices the missing sound.
#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/IAudioOutput.h"
#include "engine/scene/Engine.h"

namespace eng {

class AudioSystem : public IFrameSystem {
  public:
    AudioSystem() = default;
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem& Current();

    // Adds the system to `engine` so the frame clock advances it (once per engine), and
    // hands it `output` (may be null: silent). Returns whether a device is playing.
    static bool Install(Engine& engine, std::unique_ptr<IAudioOutput> output);
    // Closes the device and takes the system off `engine` (end of run, before SDL shuts down).
    static void Uninstall(Engine& engine);

    AudioMixer& mixer() { return m_mixer; }
    // Replaces the output; a null one, or one that fails to start, leaves the mixer silent.
    bool SetOutput(std::unique_ptr<IAudioOutput> output);
    bool hasDevice() const { return m_output != nullptr; }

    void OnEndOfFrame(float unscaledDt) override;
    int Priority() const override { return 1000; }

  private:
    void StopOutput();

    AudioMixer m_mixer;
    std::unique_ptr<IAudioOutput> m_output;
    Engine* m_engine = nullptr;
};

}  // namespace eng
