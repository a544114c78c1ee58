/*
 * Finds the audio source at start, then clears its clip each frame once playback has stopped.
 */
#include "game/audio/SoundPlayObject.h"

#include "engine/scene/GameObject.h"

void SoundPlayObject::Start() {
    m_audio = gameObject().GetComponent<eng::AudioSource>();
}

void SoundPlayObject::Update(float) {
    eng::AudioSource* audio = m_audio.Get();
    if (audio && audio->clip() && !audio->isPlaying()) audio->SetClip(nullptr);
}
