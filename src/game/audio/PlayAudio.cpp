/*
 * Turns a button's pointer events into interface sounds. Start registers two listeners on the
 * object; each checks the trigger, and the matching one calls Play, which maps the sound type to
 * an effect name for SoundManager.
 */
#include "game/audio/PlayAudio.h"

#include "game/audio/GameSounds.h"
#include "game/audio/SoundManager.h"
#include "game/core/PointerCallbacks.h"

std::string_view PlayAudio::GetSoundName(AudioType type) {
    switch (type) {
        case AudioType::OK:
            return GameSounds::Button;
        case AudioType::Select:
            return GameSounds::Select;
        case AudioType::OpenModel:
            return GameSounds::OpenModel;
        case AudioType::CloseModel:
            return GameSounds::CloseModel;
        case AudioType::None:
            break;
    }
    // None, and a number outside the enum, end here; Play takes the empty name as no sound.
    return {};
}

void PlayAudio::Start() {
    // Through a handle: the listeners may outlive this component on its object.
    eng::Handle<PlayAudio> self(this);
    PointerCallbacks::setOnClick(&gameObject(), [self] {
        if (PlayAudio* p = self.Get()) p->OnClick();
    });
    PointerCallbacks::setOnPress(&gameObject(), [self](bool pressed) {
        if (PlayAudio* p = self.Get()) p->OnPress(pressed);
    });
}

void PlayAudio::Play() {
    const std::string_view name = GetSoundName(AduioType);
    if (!name.empty()) SoundManager::playSound(name);
}

void PlayAudio::OnClick() {
    if (_Trigger == Trigger::OnClick) Play();
}

void PlayAudio::OnPress(bool pressed) {
    // The listener reports the release too, with pressed false, so without this test the sound
    // would play twice.
    if (pressed && CanPlay() && _Trigger == Trigger::OnPress) Play();
}

void PlayAudio::PlayOk() {
    SoundManager::playSound(GameSounds::Button);
}
