#include "app/GameSetup.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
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
#include "game/GameWiring.h"
#include "game/RegisterGameComponents.h"
#include "game/audio/GameSoundSetup.h"
#include "game/audio/RegisterGameAudio.h"
#include "game/battle/DefenderManager.h"
#include "game/battle/DroneAI.h"
#include "game/battle/GamePlay.h"
#include "game/battle/GameTrash.h"
#include "game/battle/MapGrid.h"
#include "game/core/AppMain.h"
#include "game/core/BigInteger.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/platform/PlatformSetup.h"
#include "game/progression/RegisterProgression.h"
#include "game/progression/RegisterRewardWindows.h"
#include "game/progression/TaskManager.h"
#include "game/state/GameData.h"
#include "game/state/PlayerSettings.h"
#include "game/state/SaveTransfer.h"
#include "game/state/UserData.h"
#include "game/tables/MetaManager.h"
#include "game/ui/GameMainWindow.h"
#include "game/ui/PointerTargets.h"
#include "game/ui/RegisterGameUi.h"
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
    // Templates are compiled when first instantiated and kept for the run; --check-data and
    // the template test compile every shipped one, so a bad file is caught before release.
    eng::PrefStore::OpenFile(dataDir);
    // A save the settings window staged replaces this one before anything reads it.
    SaveTransfer::ImportPending();
    if (!options.systemLanguage.empty())
        GameLocalizationWrap::SetSystemLanguage(options.systemLanguage);
    WireGame();
    SetupGameSound(engine.scene());
    UIRoot::CreateRoot(engine.scene());
    // The window shows simulated videos by default; headless runs see none unless asked.
    SetupPlatform(engine, options.adsGiven || !options.headless ? options.ads : "none", dataDir);
    // The root component selects the language when created; the tables build texts from it.
    eng::GameObject* root = engine.scene().CreateGameObject("AppMain");
    root->SetTag("AppMain");
    root->AddComponent<AppMain>(GameLocalizationWrap::ShippedLanguages());
    // The battle controller sizes the camera and loads the tables and the progress.
    eng::TemplateLoader::Instantiate(engine.scene(), "Battle/Battlefield");
    // After the tables: the daily tasks and achievements for the whole run.
    engine.scene().CreateGameObject("TaskManager")->AddComponent<TaskManager>();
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
        // The board's own list first: simulated players name cells many times a second.
        if (DefenderManager* board = DefenderManager::Instance())
            for (const eng::Handle<MapGrid>& h : board->grids)
                if (MapGrid* g = h.Get(); g && g->index == index)
                    return g->gameObject().activeInHierarchy() ? ScreenOfWorld(g->gameObject())
                                                               : std::nullopt;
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
    static const char* const kNotations[] = {"letters", "scientific", "engineering"};
    report["settings"] = {{"textScale", PlayerSettings::getTextScale()},
                          {"reducedMotion", PlayerSettings::getReducedMotion()},
                          {"colorblind", PlayerSettings::getColorblind()},
                          {"language", GameLocalizationWrap::CurrentLanguage()},
                          {"notation", kNotations[UserData::getUserNumberNotation()]}};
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
    if (DefenderManager* mgr = DefenderManager::Instance())
        report["frenzySeconds"] = std::max(0.f, mgr->FrenzyTime());
    report["lootSeconds"] = std::max(0, UserData::getUserLootTimes());
    report["shopAdsTime"] = GameData::getShopAdsTime();
    report["offlineTime"] = GameData::getOfflineTimeText();
    if (DroneAI* drone = DroneAI::Instance()) report["droneShown"] = drone->isShow;
    // One number for the whole progress, so runs compare at a glance (FNV-1a of the fields).
    uint64_t hash = 1469598103934665603ull;
    for (const char* key : {"coins", "gems", "level", "wave", "maxLevelId", "maxDefenderId", "grid",
                            "kills", "wavesWon", "wavesLost", "merges"}) {
        for (unsigned char c : report[key].dump()) hash = (hash ^ c) * 1099511628211ull;
    }
    report["stateHash"] = fmt::format("{:016x}", hash);
    auto windows = nlohmann::ordered_json::array();
    if (UIRoot* root = UIRoot::root()) {
        for (eng::Transform* child : root->transform().children()) {
            auto* w = child->gameObject().GetComponent<UIWindow>();
            if (w && !w->closed() && !child->gameObject().destroyPending())
                windows.push_back(w->wndName);
        }
    }
    report["openWindows"] = windows;
    auto queued = nlohmann::ordered_json::array();
    if (UIRoot* root = UIRoot::root())
        for (const std::string& name : root->queuedWindows()) queued.push_back(name);
    report["queuedWindows"] = queued;
    auto targets = nlohmann::ordered_json::array();
    for (const PointerTarget& t : PointerTargets::Collect()) {
        // Whole pixels read best and compare stably between runs.
        targets.push_back({{"path", t.path},
                           {"x", std::lround(t.x)},
                           {"y", std::lround(t.y)},
                           {"w", std::lround(t.w)},
                           {"h", std::lround(t.h)}});
    }
    report["pointerTargets"] = targets;
    FillPlatformReport(report);
    FillProgressionReport(report);
}

void Shutdown(eng::Engine& engine) {
    ShutdownPlatform(engine);
    eng::PrefStore::Current().Flush();
}

}  // namespace app
