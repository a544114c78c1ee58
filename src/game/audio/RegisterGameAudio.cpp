/*
 * Registers the engine's audio source and the game's three sound components, with the fields that
 * templates can set.
 */
#include "game/audio/RegisterGameAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/resources/ComponentRegistry.h"
#include "game/audio/PlayAudio.h"
#include "game/audio/SoundManager.h"
#include "game/audio/SoundPlayObject.h"

void RegisterGameAudioComponents() {
    eng::AudioSource::Register();
    auto& reg = eng::ComponentRegistry::Instance();
    // The quoted strings are the names templates use; renaming a member must not change its
    // string.
    reg.Define<SoundManager>("SoundManager")
        .Field("BGM", &SoundManager::BGM)
        .Field("Ses", &SoundManager::Ses);
    reg.Define<PlayAudio>("PlayAudio")
        .Field("_Trigger", &PlayAudio::_Trigger)
        .Field("AduioType", &PlayAudio::AduioType);
    reg.Define<SoundPlayObject>("SoundPlayObject");
}
