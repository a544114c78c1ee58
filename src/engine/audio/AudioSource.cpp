/*
 * Holds a clip with its settings and turns them into at most one tracked mixer voice. Play() hands
 * the stored settings to the mixer and keeps the returned id; the setters store their value and,
 * while an id is held, pass it on to that voice. Stop() gives the id up, so a voice that is fading
 * out no longer follows this source. Register() fills the same state from template fields.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Context.h"
#include "engine/resources/ComponentRegistry.h"

namespace eng {
namespace {
AudioMixer& Mixer() {
    return AudioSystem::Current().mixer();
}

// Clips named by templates, rendered once per run however often the template is built.
struct TemplateClips {
    std::map<std::string, AudioClipPtr> byPath;
};
// A null result is stored as well, so a path that failed once is not loaded again in the same run.
AudioClipPtr TemplateClip(const std::string& path) {
    auto& cache = Context::Current().Get<TemplateClips>().byPath;
    auto it = cache.find(path);
    if (it == cache.end()) it = cache.emplace(path, AudioClipLoader::Load(path)).first;
    return it->second;
}
}  // namespace

void AudioSource::SetClip(AudioClipPtr clip) {
    // Setting the clip already held leaves its voice playing.
    if (clip == m_clip) return;
    Stop();
    m_clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    m_volume = std::clamp(volume, 0.f, 1.f);
    if (m_voice) Mixer().SetVolume(m_voice, m_volume);
}

void AudioSource::SetPitch(float pitch) {
    m_pitch = std::clamp(pitch, AudioMixer::kMinPitch, AudioMixer::kMaxPitch);
    if (m_voice) Mixer().SetPitch(m_voice, m_pitch);
}

void AudioSource::SetLoop(bool loop) {
    m_loop = loop;
    if (m_voice) Mixer().SetLoop(m_voice, m_loop);
}

void AudioSource::Play() {
    // The old voice fades out in the mixer while the new one starts under another id.
    Stop();
    if (!m_clip) return;
    // An empty clip yields id 0, which leaves this source not playing.
    m_voice = Mixer().Play(m_clip, m_volume, m_pitch, m_loop);
}

void AudioSource::Stop() {
    if (!m_voice) return;
    Mixer().Stop(m_voice);
    m_voice = 0;
}

bool AudioSource::isPlaying() const {
    if (!m_voice) return false;
    // A voice that is not playing never plays again; fading out, it takes no more orders.
    if (!Mixer().IsPlaying(m_voice)) m_voice = 0;
    return m_voice != 0;
}

void AudioSource::CopySettingsFrom(const AudioSource& other) {
    SetVolume(other.m_volume);
    SetPitch(other.m_pitch);
    SetLoop(other.m_loop);
}

void AudioSource::Register() {
    ComponentRegistry::Instance()
        .Define<AudioSource>("AudioSource")
        .Custom("volume",
                [](AudioSource& s, const Json& j, TemplateBuild& b) {
                    float v = 1;
                    FieldCodec<float>::Read(v, j, b);
                    // Going through the setter clamps a template's value to the same range as one
                    // set from code.
                    s.SetVolume(v);
                })
        .Custom("pitch",
                [](AudioSource& s, const Json& j, TemplateBuild& b) {
                    float p = 1;
                    FieldCodec<float>::Read(p, j, b);
                    s.SetPitch(p);
                })
        .Field("loop", &AudioSource::m_loop)
        .Custom("clip", [](AudioSource& s, const Json& j, TemplateBuild& b) {
            std::string path;
            FieldCodec<std::string>::Read(path, j, b);
            AudioClipPtr clip = TemplateClip(path);
            if (!clip) throw TemplateError("no sound '" + path + "'");
            s.SetClip(std::move(clip));
        });
}

}  // namespace eng
