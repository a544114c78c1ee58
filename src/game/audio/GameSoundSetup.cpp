/*
 * Creates the object that carries the SoundManager in the given scene and returns the new
 * component.
 */
#include "game/audio/GameSoundSetup.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/audio/SoundManager.h"

SoundManager* SetupGameSound(eng::Scene& scene) {
    eng::GameObject* go = scene.CreateGameObject("SoundManager");
    auto* manager = go->AddComponent<SoundManager>();
    return manager;
}
