#include "app/GameSetup.h"

#include <fstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/anim/TweenManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/sdl/SdlAudioOutput.h"
#include "game/audio/GameSoundSetup.h"
#include "game/audio/RegisterGameAudio.h"
#include "engine/render/RegisterRender.h"
#include "game/core/AppMain.h"
#include "game/ui/GameLocalizationWrap.h"

namespace app {

void RegisterAllComponents() {
    eng::RegisterRenderComponents();
    RegisterGameAudioComponents();
}

void AddGameSystems(eng::Engine& engine, const Options& options) {
    eng::TweenManager::Install(engine);
    // Headless runs open no sound device; voices still advance on the frame clock.
    eng::AudioSystem::Install(engine, options.headless ? nullptr : std::make_unique<eng::SdlAudioOutput>());
}

void RemoveGameSystems(eng::Engine& engine) { eng::AudioSystem::Uninstall(engine); }

void BuildScene(eng::Engine& engine, const Options& options, const std::string&) {
    if (!options.systemLanguage.empty()) GameLocalizationWrap::SetSystemLanguage(options.systemLanguage);
    SetupGameSound(engine.scene());
    eng::GameObject* root = engine.scene().CreateGameObject("AppMain");
    root->SetTag("AppMain");
    root->AddComponent<AppMain>();
}

void ApplyPreset(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read the preset '" + file + "'");
}

std::optional<eng::Vec2> LocateForScript(eng::Engine& engine, const std::string& path) {
    eng::GameObject* go = engine.scene().Find(path);
    if (!go) return std::nullopt;
    return go->transform().position().xy();
}

void FillReport(nlohmann::ordered_json& report) {
    report["language"] = GameLocalizationWrap::CurrentLanguage();
    report["openWindows"] = nlohmann::ordered_json::array();
}

void Shutdown(eng::Engine&) {}

}  // namespace app
