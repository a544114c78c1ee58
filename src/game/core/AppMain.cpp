#include "game/core/AppMain.h"

#include <exception>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "game/core/BackKeyManager.h"
#include "game/core/GameConfigWrap.h"
#include "game/core/InvokeFunc.h"
#include "game/ui/GameLocalizationWrap.h"

namespace {
struct AppMainState {
    AppMain* instance = nullptr;
    AppMain::Hooks hooks;
};
AppMainState& S() { return eng::Context::Current().Get<AppMainState>(); }
}  // namespace

AppMain* AppMain::Instance() { return S().instance; }
AppMain::Hooks& AppMain::hooks() { return S().hooks; }

void AppMain::Awake() {
    S().instance = this;
    eng::Engine::Current().targetFrameRate = 60;
    GameConfigWrap::LoadConfig();
    if (hooks().createAds) hooks().createAds();
    if (hooks().initSound) hooks().initSound();
    for (const auto& lang : languageTexts) GameLocalizationWrap::LoadLanguageResource(lang);
    GameLocalizationWrap::SelectLanguage(GameLocalizationWrap::GetLanguage());
    if (auto* p = eng::Engine::Current().platform()) p->KeepScreenOn();
}

void AppMain::Update(float) {
    S().instance = this;
    if (!inited) {
        inited = true;
        if (hooks().startMenuMusic) hooks().startMenuMusic();
        if (hooks().showStartScreen) hooks().showStartScreen();
    }
    // A failing callback ends this frame's pass; the next frame runs normally.
    try {
        if (eng::Engine::Current().input().backKeyDown()) BackKeyManager::callEvnet();
        if (InvokeFunc::_HandleUpdateFuncs()) InvokeFunc::_HandleInvokeFuncs();
    } catch (const std::exception& e) {
        eng::EngineLog::Error(std::string("scheduled call failed: ") + e.what());
    }
}

void AppMain::OnDestroy() {
    if (S().instance == this) S().instance = nullptr;
}

void AppMain::LeaveSteps() {
    if (hooks().onPauseOrQuit) hooks().onPauseOrQuit();
}

void AppMain::OnApplicationPause(bool paused) {
    if (paused)
        LeaveSteps();
    else if (hooks().onResume)
        hooks().onResume();
}

void AppMain::OnApplicationQuit() { LeaveSteps(); }

void AppMain::loadConfigInEdit() {
    if (!Instance()) {
        eng::Engine* engine = eng::Engine::TryCurrent();
        eng::GameObject* go = engine ? engine->scene().FindWithTag("AppMain") : nullptr;
        AppMain* found = go ? go->GetComponent<AppMain>() : nullptr;
        if (!found) {
            eng::EngineLog::Error("No Appmain Instance");
            return;
        }
        S().instance = found;
    }
    GameConfigWrap::LoadConfig();
    for (const auto& lang : Instance()->languageTexts) GameLocalizationWrap::LoadLanguageResource(lang);
    GameLocalizationWrap::SelectLanguage(GameConfigWrap::Get("LanguageDefault"));
}
