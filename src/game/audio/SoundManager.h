#pragma once
// The game's sound service, one component in the start scene. It plays effects by name from
// a pool of effect players that grows when all are busy and never shrinks, plays one music
// track at a time with a half-second fade out and in when the track changes, and applies the
// player's switches (all sound, effects, music, vibration) as volumes: sounds always start,
// a switched-off sound is merely silent. Clips are loaded on first use and remembered for
// the run, missing names included. The shared state (switches, volumes, clip cache) lives in
// the run's context; the static operations do nothing while no manager exists.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

class SoundManager : public eng::Component {
  public:
    static constexpr const char* kFxPath = "audio/fx/";
    static constexpr const char* kBgmPath = "audio/bgm/";
    // Each fade lasts this long, so a track change takes twice as long.
    static constexpr float kFadeSeconds = 0.5f;

    static SoundManager* Instance();

    // The music player, and the effect players (the first one is the model for new ones).
    // Missing ones are made as children when the manager awakes.
    eng::Handle<eng::AudioSource> BGM;
    std::vector<eng::Handle<eng::AudioSource>> Ses;
    // Time into the music fade-out and fade-in; -1 when idle.
    float ttzo = -1;
    float ttzi = -1;
    // The current or pending track, and the clip to switch to when the fade-out ends.
    std::string nowBGM;
    eng::AudioClipPtr _bgm1;

    // --- shared state ---
    static float dbgmvolume();
    static float dsevolume();
    static bool soundOpen();
    static bool seOpen();
    static bool bgmOpen();
    static bool vibrationOpen();
    // The current music and effect volumes (0 or 1). Setting one applies it to the players
    // at once: music at dbgmvolume × value, every effect player at dsevolume × value.
    static float bgmVolume();
    static void setBgmVolume(float value);
    static float seVolume();
    static void setSeVolume(float value);

    // Reads the switches from the player's settings and applies the volume rule.
    static void Init();

    // Plays the effect "audio/fx/<se>" on a free effect player and returns that player (hold
    // a handle to it to stop a loop); nullptr when the sound does not exist.
    static eng::AudioSource* playSound(std::string_view se, bool loop = false);
    // Stops every playing effect player whose clip is `se`.
    static void stopSound(std::string_view se);
    // Changes the music to "audio/bgm/<bgm>" through the fade; "" or "NULL" silences it.
    static void playBGM(std::string_view bgm);

    // The first effect player not playing; a new one, cloned from the first, when all are.
    eng::AudioSource* GetSeObject();
    void BGMzout();
    void BGMzin();
    void _playbgm();
    void SetBgmLoop(bool loop);

    static bool GetSoundSwitch();
    static bool GetSESwitch();
    static bool GetBGMSwitch();
    static bool GetVibrationSwitch();
    // Each flips one switch, saves it and re-applies the volume rule.
    static void ChangeSoundSwitch();
    static void ChangeSESwitch();
    static void ChangeBGMSwitch();
    static void ChangeVibrationSwitch();
    // Sets the master switch and saves it.
    static void ChangeSoundSwitch(bool open);
    // Sets the master switch without saving it (silence while a video plays).
    static void ChangeSoundSwitchTemp(bool open);
    static void PlayVibration();

    const char* TypeName() const override { return "SoundManager"; }
    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

  private:
    eng::AudioSource* MakeSePlayer(const std::string& name);
    void SetMusicVolume(float v);
};
