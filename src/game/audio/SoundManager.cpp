/*
 * Plays effects and music and turns the player's switches into volumes. Static calls reach the
 * shared state in the current context and, through its instance pointer, the manager that owns the
 * players. An effect goes from name to cached clip to a free player. A track change only stores
 * the clip and starts the fade-out; Update then fades, swaps the clip and fades in, so music
 * changes need Update to keep running. Volumes set before the manager exists are kept and applied
 * in Awake.
 */
#include "game/audio/SoundManager.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <unordered_map>

#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/SynthScore.h"
#include "engine/core/Context.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/audio/SoundPlayObject.h"
#include "game/core/Logs.h"
#include "game/state/UserData.h"

namespace {
// Looks effect names up by string_view without making a string for every shot.
struct NameHash {
    using is_transparent = void;
    // The map stores std::string but is searched by string_view; this works because the standard
    // guarantees equal hashes for equal text in both types.
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct SoundManagerState {
    SoundManager* instance = nullptr;
    // Base levels for music and effects; the switch volumes below are multiplied by them.
    float dbgmvolume = 1, dsevolume = 1;
    // Loaded effect clips by name; a null entry remembers a name that has no sound.
    std::unordered_map<std::string, eng::AudioClipPtr, NameHash, std::equal_to<>> seCache;
    bool soundOpen = true, seOpen = true, bgmOpen = true, vibrationOpen = true;
    float bgmVolume = 1, seVolume = 1;
};
SoundManagerState& S() {
    return eng::Context::Current().Get<SoundManagerState>();
}

// A clip of the shipped sounds, or null when there is none. A malformed file is logged and
// treated as missing: a broken sound must not stop the game (the data check catches it).
eng::AudioClipPtr LoadClip(const std::string& path) {
    try {
        return eng::AudioClipLoader::Load(path);
    } catch (const eng::SynthError& e) {
        Logs::Error("sound", e.what());
        return nullptr;
    }
}

// True for an empty name and for "null" in any letter case. The length is compared first because
// std::equal does not check the end of the second range, and the cast is needed because tolower is
// undefined for negative characters.
bool IsSilenceName(std::string_view name) {
    if (name.empty()) return true;
    constexpr std::string_view kNull = "null";
    return name.size() == kNull.size() &&
           std::equal(name.begin(), name.end(), kNull.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// The master switch overrides the other two: with soundOpen on and bgmOpen off, music gets 0 and
// effects 1; with soundOpen off both get 0.
void ApplyVolumeRule() {
    const auto& s = S();
    SoundManager::setBgmVolume(s.soundOpen && s.bgmOpen ? 1.f : 0.f);
    SoundManager::setSeVolume(s.soundOpen && s.seOpen ? 1.f : 0.f);
}
}  // namespace

SoundManager* SoundManager::Instance() {
    return S().instance;
}

float SoundManager::dbgmvolume() {
    return S().dbgmvolume;
}
float SoundManager::dsevolume() {
    return S().dsevolume;
}
bool SoundManager::soundOpen() {
    return S().soundOpen;
}
bool SoundManager::seOpen() {
    return S().seOpen;
}
bool SoundManager::bgmOpen() {
    return S().bgmOpen;
}
bool SoundManager::vibrationOpen() {
    return S().vibrationOpen;
}
float SoundManager::bgmVolume() {
    return S().bgmVolume;
}
float SoundManager::seVolume() {
    return S().seVolume;
}

void SoundManager::setBgmVolume(float value) {
    auto& s = S();
    s.bgmVolume = value;
    // During a fade the next Update sets the level again, from the new bgmVolume, so a switch
    // change also holds in mid-fade.
    if (s.instance) s.instance->SetMusicVolume(s.dbgmvolume * value);
}

void SoundManager::setSeVolume(float value) {
    auto& s = S();
    s.seVolume = value;
    if (!s.instance) return;
    for (auto& h : s.instance->Ses)
        if (eng::AudioSource* se = h.Get()) se->SetVolume(s.dsevolume * value);
}

void SoundManager::Init() {
    auto& s = S();
    s.soundOpen = UserData::getUserSoundSwitch();
    s.seOpen = UserData::getUserSESwitch();
    s.bgmOpen = UserData::getUserBGMSwitch();
    ApplyVolumeRule();
    s.vibrationOpen = UserData::getUserVibrationSwitch();
}

void SoundManager::Awake() {
    auto& s = S();
    s.instance = this;
    if (!BGM) {
        eng::GameObject* go = scene().CreateGameObject("BGM", &transform());
        eng::AudioSource* music = go->AddComponent<eng::AudioSource>();
        music->SetLoop(true);
        BGM = music;
    }
    // Players set by a template are kept; only when no handle is alive is the list replaced by a
    // single new player.
    if (std::none_of(Ses.begin(), Ses.end(), [](auto& h) { return bool(h); }))
        Ses.assign(1, MakeSePlayer("SE"));
    // The switches may have been read before the players existed.
    setBgmVolume(s.bgmVolume);
    // Run after the pool exists, so that players from a template get the current level too.
    setSeVolume(s.seVolume);
}

void SoundManager::OnDestroy() {
    // Only the registered manager clears the pointer; otherwise destroying an older one would cut
    // off its successor.
    if (S().instance == this) S().instance = nullptr;
}

eng::AudioSource* SoundManager::MakeSePlayer(const std::string& name) {
    eng::GameObject* go = scene().CreateGameObject(name, &transform());
    eng::AudioSource* se = go->AddComponent<eng::AudioSource>();
    go->AddComponent<SoundPlayObject>();
    se->SetVolume(S().dsevolume * S().seVolume);
    return se;
}

// Returns the first idle player, or adds one to the pool. With two players both busy, a third is
// made next to the first, with its settings, and stays for later use.
eng::AudioSource* SoundManager::GetSeObject() {
    for (auto& h : Ses)
        if (eng::AudioSource* se = h.Get(); se && !se->isPlaying()) return se;
    eng::AudioSource* first = Ses.empty() ? nullptr : Ses.front().Get();
    eng::AudioSource* clone;
    if (first) {
        eng::GameObject& model = first->gameObject();
        eng::GameObject* go = scene().CreateGameObject(model.name(), model.transform().parent());
        clone = go->AddComponent<eng::AudioSource>();
        clone->CopySettingsFrom(*first);
        // The copy gets the clip-releasing component only if the model has it, so the whole pool
        // behaves like its first player.
        if (model.GetComponent<SoundPlayObject>()) go->AddComponent<SoundPlayObject>();
    } else {
        clone = MakeSePlayer("SE");
    }
    clone->Stop();
    Ses.push_back(clone);
    return clone;
}

eng::AudioSource* SoundManager::playSound(std::string_view se, bool loop) {
    auto& s = S();
    if (!s.instance) return nullptr;
    // A name without a sound is cached as null, so the file is looked for once, not on every shot.
    auto it = s.seCache.find(se);
    if (it == s.seCache.end())
        it = s.seCache.emplace(std::string(se), LoadClip(kFxPath + std::string(se))).first;
    // Tested before a player is taken, so a missing sound never enlarges the pool.
    if (!it->second) return nullptr;
    eng::AudioSource* player = s.instance->GetSeObject();
    player->SetClip(it->second);
    player->SetLoop(loop);
    // A reused player may have been bent by its last user (the wheel).
    player->SetPitch(1);
    player->Play();
    // Once this sound ends, the same player may be handed out for another effect, so a caller
    // should not assume it still plays its own.
    return player;
}

void SoundManager::stopSound(std::string_view se) {
    auto* self = Instance();
    if (!self) return;
    // Does not stop at the first match: overlapping shots of one effect sit on different players.
    for (auto& h : self->Ses)
        if (eng::AudioSource* p = h.Get();
            p && p->isPlaying() && p->clip() && p->clip()->name() == se)
            p->Stop();
}

void SoundManager::playBGM(std::string_view bgm) {
    auto* self = Instance();
    // nowBGM changes when a track is requested, not when it starts, so a repeated request during
    // the fade-out is ignored as well.
    if (!self || bgm == self->nowBGM) return;
    // Silence takes effect at once, without a fade.
    if (IsSilenceName(bgm)) {
        if (eng::AudioSource* music = self->BGM.Get()) {
            music->Stop();
            music->SetClip(nullptr);
        }
        // If a fade-out is still running, dropping the pending clip makes it end without starting
        // a track.
        self->_bgm1.reset();
        self->nowBGM = std::string(bgm);
        return;
    }
    eng::AudioClipPtr clip = LoadClip(kBgmPath + std::string(bgm));
    // A failed load leaves the current music and nowBGM untouched, so a later request for the same
    // name tries again.
    if (!clip) return;
    self->_bgm1 = std::move(clip);
    self->BGMzout();
    self->nowBGM = std::string(bgm);
}

// Starting one fade cancels the other; the two timers are not meant to run together.
void SoundManager::BGMzout() {
    ttzo = 0;
    ttzi = -1;
}

void SoundManager::BGMzin() {
    ttzi = 0;
    ttzo = -1;
}

void SoundManager::_playbgm() {
    if (!_bgm1) return;
    if (eng::AudioSource* music = BGM.Get()) {
        music->SetClip(_bgm1);
        music->Play();
    }
    _bgm1.reset();
}

void SoundManager::SetBgmLoop(bool loop) {
    if (eng::AudioSource* music = BGM.Get()) music->SetLoop(loop);
}

void SoundManager::SetMusicVolume(float v) {
    if (eng::AudioSource* music = BGM.Get()) music->SetVolume(v);
}

void SoundManager::Update(float dt) {
    const auto& s = S();
    // Float steps of a frame may land a hair short of the half second.
    constexpr float kDone = kFadeSeconds - 1e-4f;
    // With both volumes at 1, a timer of 0.25 gives 1 - 2 × 0.25 = 0.5, and 0.5 gives silence. The
    // clip is swapped at that point, where the cut cannot be heard.
    if (ttzo >= 0) {
        ttzo += dt;
        SetMusicVolume(s.bgmVolume * std::clamp(1.f - 2.f * ttzo * s.dbgmvolume, 0.f, 1.f));
        if (ttzo >= kDone) {
            ttzo = -1;
            _playbgm();
            BGMzin();
        }
    }
    // Follows the fade-out block on purpose or not, this also runs in the frame that swapped the
    // clip: with dt 0.1 the new track begins at 0.2 of full volume.
    if (ttzi >= 0) {
        ttzi += dt;
        SetMusicVolume(s.bgmVolume * std::clamp(2.f * ttzi * s.dbgmvolume, 0.f, 1.f));
        if (ttzi >= kDone) {
            ttzi = -1;
            // Sets the exact final level, since the last step may land slightly beside it.
            SetMusicVolume(s.bgmVolume * s.dbgmvolume);
        }
    }
}

bool SoundManager::GetSoundSwitch() {
    return S().soundOpen;
}
bool SoundManager::GetSESwitch() {
    return S().seOpen;
}
bool SoundManager::GetBGMSwitch() {
    return S().bgmOpen;
}
bool SoundManager::GetVibrationSwitch() {
    return S().vibrationOpen;
}

void SoundManager::ChangeSoundSwitch() {
    ChangeSoundSwitch(!S().soundOpen);
}

void SoundManager::ChangeSoundSwitch(bool open) {
    S().soundOpen = open;
    UserData::updateUserSoundSwitch(open);
    ApplyVolumeRule();
}

// The saved setting stays as it was, so a later Init brings the player's own choice back.
void SoundManager::ChangeSoundSwitchTemp(bool open) {
    S().soundOpen = open;
    ApplyVolumeRule();
}

// Flipped and saved even while the master switch is off; the effects then stay silent until that
// is on again.
void SoundManager::ChangeSESwitch() {
    auto& s = S();
    s.seOpen = !s.seOpen;
    UserData::updateUserSESwitch(s.seOpen);
    ApplyVolumeRule();
}

void SoundManager::ChangeBGMSwitch() {
    auto& s = S();
    s.bgmOpen = !s.bgmOpen;
    UserData::updateUserBGMSwitch(s.bgmOpen);
    ApplyVolumeRule();
}

void SoundManager::ChangeVibrationSwitch() {
    auto& s = S();
    s.vibrationOpen = !s.vibrationOpen;
    UserData::updateUserVibrationSwitch(s.vibrationOpen);
    ApplyVolumeRule();
}

void SoundManager::PlayVibration() {
    // A desktop has no vibration motor: the switch is kept for the settings, nothing buzzes.
    if (S().vibrationOpen) Logs::Info("vibrate");
}
