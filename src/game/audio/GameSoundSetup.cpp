#include "game/audio/GameSoundSetup.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/audio/GameBGMS.h"
#include "game/audio/SoundManager.h"
#include "game/core/AppMain.h"

SoundManager* SetupGameSound(eng::Scene& scene) {
    eng::GameObject* go = scene.CreateGameObject("SoundManager");
    auto* manager = go->AddComponent<SoundManager>();
    AppMain::hooks().initSound = [] { SoundManager::Init(); };
    AppMain::hooks().startMenuMusic = [] { SoundManager::playBGM(GameBGMS::Menu); };
    return manager;
}
