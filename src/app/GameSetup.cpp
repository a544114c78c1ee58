#include "app/GameSetup.h"

#include <fstream>
#include <functional>
#include <stdexcept>

#include "engine/anim/TweenManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/sdl/SdlAudioOutput.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RegisterRender.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUi.h"
#include "game/RegisterGameComponents.h"
#include "game/audio/GameSoundSetup.h"
#include "game/audio/RegisterGameAudio.h"
#include "game/battle/DefenderManager.h"
#include "game/battle/GamePlay.h"
#include "game/battle/GameTrash.h"
#include "game/battle/MapGrid.h"
#include "game/core/AppMain.h"
#include "game/core/BigInteger.h"
#include "game/platform/PlatformSetup.h"
#include "game/progression/RegisterProgression.h"
#include "game/progression/TaskManager.h"
#include "game/state/GameData.h"
#include "game/state/UserData.h"
#include "game/tables/MetaManager.h"
#include "game/ui/GameLocalizationWrap.h"
#include "game/ui/GameMainWindow.h"
#include "game/ui/PreloadWindow.h"
#include "game/ui/RegisterDialogs.h"
#include "game/ui/RegisterGameUi.h"
#include "game/ui/RegisterMainScreen.h"
#include "game/ui/UIRoot.h"
#include "game/ui/UIWindow.h"

namespace app {

void RegisterAllComponents() {
    RegisterGameComponents();
}

void AddGameSystems(eng::Engine& engine, const Options& options) {
    eng::TweenManager::Install(engine);
    // Headless runs open no sound device; voices still advance on the frame clock.
    eng::AudioSystem::Install(engine,
                              options.headless ? nullptr : std::make_unique<eng::SdlAudioOutput>());
}

void RemoveGameSystems(eng::Engine& engine) {
    eng::AudioSystem::Uninstall(engine);
}

void BuildScene(eng::Engine& engine, const Options& options, const std::string& dataDir) {
    // Shipped templates are checked up front so a bad one stops the start with its file and
    // key instead of failing when its window first opens.
    for (const auto& path : eng::TemplateLoader::ListTemplates()) eng::TemplateLoader::Load(path);
    eng::PrefStore::OpenFile(dataDir);
    if (!options.systemLanguage.empty())
        GameLocalizationWrap::SetSystemLanguage(options.systemLanguage);
    SetupGameSound(engine.scene());
    UIRoot::CreateRoot(engine.scene());
    InstallDialogHooks();
    InstallMainScreenHooks();
    InstallProgressionHooks();
    // Leaving the game is a quiet moment: fold the save's log into the file. The platform
    // steps wrap this one and run first.
    AppMain::hooks().onPauseOrQuit = [] { eng::PrefStore::Current().Checkpoint(); };
    // The window shows simulated videos by default; headless runs see none unless asked.
    SetupPlatform(engine, options.adsGiven || !options.headless ? options.ads : "none", dataDir);
    AppMain::hooks().showStartScreen = [] { PreloadWindow::Show(); };
    // The root component selects the language when created; the tables build texts from it.
    eng::GameObject* root = engine.scene().CreateGameObject("AppMain");
    root->SetTag("AppMain");
    root->AddComponent<AppMain>();
    // The battle controller sizes the camera and loads the tables and the progress.
    eng::TemplateLoader::Instantiate(engine.scene(), "Battle/Battlefield");
    // After the tables: the daily tasks and achievements for the whole run.
    engine.scene().CreateGameObject("TaskManager")->AddComponent<TaskManager>();
}

void ApplyPreset(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read the preset '" + file + "'");
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        throw std::runtime_error("preset '" + file + "': " + e.what());
    }
    if (!j.is_object()) throw std::runtime_error("preset '" + file + "': expected a JSON object");
    auto bad = [&](const std::string& key, const std::string& why) {
        return std::runtime_error("preset '" + file + "': " + key + ": " + why);
    };
    auto integer = [&](const std::string& key, const nlohmann::json& v) {
        if (!v.is_number_integer()) throw bad(key, "expected a whole number");
        return v.get<long long>();
    };
    auto perLevel = [&](const std::string& key, const nlohmann::json& v, auto set) {
        if (!v.is_object()) throw bad(key, "expected an object of defender level to count");
        for (auto& [level, n] : v.items()) {
            int id = 0;
            try {
                id = std::stoi(level);
            } catch (const std::exception&) {
                throw bad(key, "'" + level + "' is not a defender level");
            }
            set(id, int(integer(key + "." + level, n)));
        }
    };
    for (auto& [key, v] : j.items()) {
        if (key == "coins") {
            std::string text = v.is_string()           ? v.get<std::string>()
                               : v.is_number_integer() ? v.dump()
                                                       : "";
            auto amount = BigInteger::TryParse(text);
            if (!amount) throw bad(key, "expected a decimal amount");
            GameData::setCoin(*amount);
        } else if (key == "gems") {
            UserData::setUserGem(int(integer(key, v)));
        } else if (key == "level") {
            GameData::setLevel(int(integer(key, v)));
            GameData::setWave(1);
        } else if (key == "grid") {
            if (!v.is_array() || v.size() != 12) throw bad(key, "expected 12 cell values");
            for (int i = 0; i < 12; ++i) {
                long long cell = integer(key, v[size_t(i)]);
                if (cell < -1 || cell > 120) throw bad(key, "cell values are -1 to 120");
                GameData::setGridDefenderId(i, int(cell));
            }
        } else if (key == "maxDefenderId") {
            GameData::setMaxDefenderId(int(integer(key, v)));
        } else if (key == "noviceGuideId") {
            GameData::setNoviceGuideID(int(integer(key, v)));
        } else if (key == "defenderNum") {
            perLevel(key, v, [](int id, int n) { GameData::setDefenderNum(id, n); });
        } else if (key == "buyDefenderNum") {
            perLevel(key, v, [](int id, int n) { GameData::setBuyDefenderNum(id, n); });
        } else {
            throw bad(key, "unknown preset value");
        }
    }
}

namespace {
// Screen point of a world object through the battle camera.
std::optional<eng::Vec2> ScreenOfWorld(eng::GameObject& go) {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return std::nullopt;
    return cam->WorldToScreenPoint(go.transform().position()).xy();
}

template <class T>
eng::GameObject* FindWith(eng::Engine& engine, const std::function<bool(T&)>& match) {
    eng::GameObject* found = nullptr;
    engine.scene().ForEach(
        [&](eng::GameObject& go) {
            if (found) return;
            if (T* c = go.GetComponent<T>(); c && match(*c)) found = &go;
        },
        false);
    return found;
}
}  // namespace

std::optional<eng::Vec2> LocateForScript(eng::Engine& engine, const std::string& path) {
    if (path.rfind("cell:", 0) == 0) {
        int index = -1;
        try {
            index = std::stoi(path.substr(5));
        } catch (const std::exception&) {
            return std::nullopt;
        }
        eng::GameObject* cell =
            FindWith<MapGrid>(engine, [&](MapGrid& g) { return g.index == index; });
        return cell ? ScreenOfWorld(*cell) : std::nullopt;
    }
    if (path == "trash") {
        eng::GameObject* trash = FindWith<GameTrash>(engine, [](GameTrash&) { return true; });
        return trash ? ScreenOfWorld(*trash) : std::nullopt;
    }
    eng::GameObject* go = engine.scene().Find(path);
    if (!go) return std::nullopt;
    if (auto* rect = go->GetComponent<eng::RectTransform>()) return rect->WorldBounds().center();
    return ScreenOfWorld(*go);
}

void FillReport(nlohmann::ordered_json& report) {
    report["language"] = GameLocalizationWrap::CurrentLanguage();
    report["coins"] = GameData::getCoin().ToString();
    report["gems"] = UserData::getUserGem();
    report["level"] = GameData::getLevel();
    report["wave"] = GameData::getWave();
    report["maxLevelId"] = GameData::getMaxLevelId();
    report["maxDefenderId"] = GameData::getMaxDefenderId();
    report["noviceGuideId"] = GameData::getNoviceGuideID();
    auto grid = nlohmann::ordered_json::array();
    for (int i = 0; i < 12; ++i) grid.push_back(GameData::getGridDefenderId(i));
    report["grid"] = grid;
    report["kills"] = GamePlay::kills();
    report["wavesWon"] = GamePlay::wavesWon();
    report["wavesLost"] = GamePlay::wavesLost();
    report["merges"] = DefenderManager::merges();
    auto windows = nlohmann::ordered_json::array();
    if (UIRoot* root = UIRoot::root()) {
        for (eng::Transform* child : root->transform().children()) {
            auto* w = child->gameObject().GetComponent<UIWindow>();
            if (w && !child->gameObject().destroyPending()) windows.push_back(w->wndName);
        }
    }
    report["openWindows"] = windows;
    FillPlatformReport(report);
    FillProgressionReport(report);
}

void Shutdown(eng::Engine& engine) {
    ShutdownPlatform(engine);
    eng::PrefStore::Current().Flush();
}

}  // namespace app
