#pragma once
// A sound player on a game object: one clip at a time with a volume, a pitch and a loop
// flag, played through the run's mixer. Changing volume, pitch or loop acts on the sound
// already playing. The sound stops when the component is disabled or destroyed.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Component.h"

namespace eng {

class AudioSource : public Component {
  public:
    const char* TypeName() const override { return "AudioSource"; }

    // Setting another clip stops the one playing.
    void SetClip(AudioClipPtr clip);
    const AudioClipPtr& clip() const { return m_clip; }
    float volume() const { return m_volume; }
    void SetVolume(float volume);
    float pitch() const { return m_pitch; }
    void SetPitch(float pitch);
    bool loop() const { return m_loop; }
    void SetLoop(bool loop);

    // Starts the clip from its beginning (restarts it when playing); nothing without a clip.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Takes volume, pitch and loop of `other` (not its clip or its playing state).
    void CopySettingsFrom(const AudioSource& other);

    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

    // Registers "AudioSource" for templates: volume, pitch, loop and clip (a resource path
    // such as "audio/fx/se_open"; a missing clip is an error of the template).
    static void Register();

  private:
    AudioClipPtr m_clip;
    float m_volume = 1, m_pitch = 1;
    bool m_loop = false;
    // Forgotten once the mixer says it is over: a finished sound asks the mixer nothing more.
    mutable AudioMixer::VoiceId m_voice = 0;
};

}  // namespace eng
