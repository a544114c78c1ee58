/*
 * Switches the run's mixer between being pulled by a device and being advanced by frame time.
 * Install() hooks the system into the engine's frames, and each change of output goes through
 * StopOutput() before a new device starts.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/core/Context.h"
#include "engine/core/Log.h"

namespace eng {

AudioSystem::~AudioSystem() {
    StopOutput();
}

AudioSystem& AudioSystem::Current() {
    return Context::Current().Get<AudioSystem>();
}

bool AudioSystem::Install(Engine& engine, std::unique_ptr<IAudioOutput> output) {
    AudioSystem& sys = Current();
    // Installing again on the same engine only replaces the output.
    if (sys.m_engine != &engine) {
        engine.AddSystem(&sys);
        sys.m_engine = &engine;
    }
    return sys.SetOutput(std::move(output));
}

void AudioSystem::Uninstall(Engine& engine) {
    AudioSystem& sys = Current();
    sys.StopOutput();
    engine.RemoveSystem(&sys);
    if (sys.m_engine == &engine) sys.m_engine = nullptr;
}

void AudioSystem::StopOutput() {
    // The device must stop pulling before the mixer goes back to working without its lock.
    if (m_output) m_output->Stop();
    m_output.reset();
    m_mixer.SetShared(false);
}

bool AudioSystem::SetOutput(std::unique_ptr<IAudioOutput> output) {
    StopOutput();
    if (!output) return false;
    // Shared before the device's thread can first pull it.
    m_mixer.SetShared(true);
    if (!output->Start(m_mixer)) {
        m_mixer.SetShared(false);
        return false;
    }
    EngineLog::Info("audio: playing through " + output->Describe());
    m_output = std::move(output);
    return true;
}

void AudioSystem::OnEndOfFrame(float unscaledDt) {
    // A lost device is dropped first, so the voices already advance on frame time in this same
    // frame.
    if (m_output && !m_output->IsRunning()) {
        EngineLog::Warning("audio: the sound device went away; continuing without sound");
        StopOutput();
    }
    if (!m_output) m_mixer.Advance(unscaledDt);
}

}  // namespace eng
