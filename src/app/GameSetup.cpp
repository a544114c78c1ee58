#include "app/GameSetup.h"

#include <fstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/render/RegisterRender.h"
#include "game/core/AppMain.h"
#include "game/ui/GameLocalizationWrap.h"

namespace app {

void RegisterAllComponents() {
    eng::RegisterRenderComponents();
}

void AddGameSystems(eng::Engine&, const Options&) {}
void RemoveGameSystems(eng::Engine&) {}

void BuildScene(eng::Engine& engine, const Options& options, const std::string&) {
    if (!options.systemLanguage.empty()) GameLocalizationWrap::SetSystemLanguage(options.systemLanguage);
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
