/*
 * Starts the application in Awake, runs the back key and scheduled calls in Update, and carries
 * out the leaving and returning steps. The instance pointer and the hooks sit in the current
 * context, where the static functions find them. createAds and initSound are called from Awake, so
 * they must be assigned before it runs; the other hooks are read when their moment comes.
 */
#include "game/core/AppMain.h"

#include <exception>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "game/core/BackKeyManager.h"
#include "game/core/GameConfigWrap.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/core/InvokeFunc.h"
#include "game/core/UnsetHook.h"

namespace {
// The hooks stay assigned when an AppMain is destroyed; only the instance pointer is cleared.
struct AppMainState {
    AppMain* instance = nullptr;
    AppMain::Hooks hooks;
};
AppMainState& S() {
    return eng::Context::Current().Get<AppMainState>();
}
}  // namespace

AppMain* AppMain::Instance() {
    return S().instance;
}
AppMain::Hooks& AppMain::hooks() {
    return S().hooks;
}

void AppMain::Awake() {
    S().instance = this;
    eng::Engine::Current().targetFrameRate = 60;
    GameConfigWrap::LoadConfig();
    UnsetHook::Call(hooks().createAds, "AppMain.createAds");
    UnsetHook::Call(hooks().initSound, "AppMain.initSound");
    // Every listed language is loaded before one is selected, so the selection can find its texts.
    for (const auto& lang : languageTexts) GameLocalizationWrap::LoadLanguageResource(lang);
    GameLocalizationWrap::SelectLanguage(GameLocalizationWrap::GetLanguage());
    if (auto* p = eng::Engine::Current().platform()) p->KeepScreenOn();
}

void AppMain::Update(float) {
    // Set again each frame, so a living AppMain regains the pointer after another one took it and
    // was destroyed.
    S().instance = this;
    if (!inited) {
        // Set before the hooks run, so an exception from one would not start the first-frame steps
        // over.
        inited = true;
        UnsetHook::Call(hooks().startMenuMusic, "AppMain.startMenuMusic");
        UnsetHook::Call(hooks().showStartScreen, "AppMain.showStartScreen");
    }
    // A failing callback ends this frame's pass; the next frame runs normally.
    try {
        if (eng::Engine::Current().input().backKeyDown()) BackKeyManager::callEvnet();
    } catch (const std::exception& e) {
        eng::EngineLog::Error(std::string("back key call failed: ") + e.what());
        // This return also skips watchSave, while a failure in the scheduled calls below still
        // reaches it.
        return;
    }
    try {
        // The invoke pump runs only when the update pump returns true.
        if (InvokeFunc::_HandleUpdateFuncs()) InvokeFunc::_HandleInvokeFuncs();
    } catch (const std::exception& e) {
        eng::EngineLog::Error(std::string("scheduled call failed: ") + e.what());
    }
    if (hooks().watchSave) hooks().watchSave();
}

void AppMain::OnDestroy() {
    // Only the current holder clears the pointer, so an older AppMain destroyed late does not wipe
    // out a newer one.
    if (S().instance == this) S().instance = nullptr;
}

// Runs on pause and again on quit, so the hooks must bear being called twice in a row. The save
// goes last to take in what the earlier steps changed.
void AppMain::LeaveSteps() {
    const Hooks& h = hooks();
    UnsetHook::Call(h.setOfflineTime, "AppMain.setOfflineTime");
    UnsetHook::Call(h.sendReminder, "AppMain.sendReminder");
    UnsetHook::Call(h.adsPause, "AppMain.adsPause", true);
    UnsetHook::Call(h.flushSave, "AppMain.flushSave");
}

void AppMain::OnApplicationPause(bool paused) {
    if (paused) {
        LeaveSteps();
        return;
    }
    const Hooks& h = hooks();
    UnsetHook::Call(h.cancelReminders, "AppMain.cancelReminders");
    UnsetHook::Call(h.adsPause, "AppMain.adsPause", false);
}

void AppMain::OnApplicationQuit() {
    LeaveSteps();
}

// Works before Awake has run: with no instance it finds the tagged object and stores its
// component, which the loop below relies on. The language comes from the configuration's
// LanguageDefault, not from GetLanguage as in Awake.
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
    for (const auto& lang : Instance()->languageTexts)
        GameLocalizationWrap::LoadLanguageResource(lang);
    GameLocalizationWrap::SelectLanguage(GameConfigWrap::Get("LanguageDefault"));
}
