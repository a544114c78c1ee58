#include "game/ui/KeyboardShortcuts.h"

#include "engine/core/Input.h"
#include "engine/core/Platform.h"
#include "engine/scene/Engine.h"
#include "engine/ui/EventSystem.h"
#include "game/state/GameData.h"
#include "game/state/PlayerSettings.h"
#include "game/ui/GameMainWindow.h"
#include "game/ui/KeysWindow.h"
#include "game/ui/UIRoot.h"

bool KeyboardShortcuts::HandleKey(std::string_view key) {
    using eng::Input;
    if (Input::SameKey(key, "F11")) {
        ToggleFullscreen();
        return true;
    }
    if (Input::SameKey(key, "F1") || key == "?") {
        // The tutorial keeps the screen to itself.
        if (GameData::getNoviceGuideID() != -1) return false;
        // Nor does it open over a pop-up or a message box; an open one still closes.
        const KeysWindow* keys = KeysWindow::Instance();
        const UIRoot* root = UIRoot::root();
        if ((!keys || keys->closed()) && root && root->ScreenCovered()) return false;
        KeysWindow::Toggle();
        return true;
    }
    for (const ButtonKey& k : kButtonKeys) {
        if (!Input::SameKey(key, k.key)) continue;
        GameMainWindow* main = GameMainWindow::Instance();
        eng::EventSystem* events = eng::EventSystem::current();
        eng::Transform* button = main ? main->transform().Find(k.button) : nullptr;
        return button && events && events->ClickIfReachable(&button->gameObject());
    }
    return false;
}

void KeyboardShortcuts::ToggleFullscreen() {
    eng::Engine* engine = eng::Engine::TryCurrent();
    eng::IPlatform* platform = engine ? engine->platform() : nullptr;
    if (platform) ToggleFullscreen(*platform);
}

void KeyboardShortcuts::ToggleFullscreen(eng::IPlatform& platform) {
    // The windowed place is kept first: fullscreen has none of its own.
    PlayerSettings::KeepWindow(platform);
    platform.SetFullscreen(!platform.IsFullscreen());
    PlayerSettings::KeepWindow(platform);
}

void KeyboardShortcuts::Update(float) {
    eng::Engine* engine = eng::Engine::TryCurrent();
    if (!engine) return;
    const auto& keys = engine->input().keysDown();
    if (keys.empty()) return;
    // Letters typed into a name are the name's.
    if (eng::EventSystem* es = eng::EventSystem::current(); es && es->selectedGameObject()) return;
    for (const std::string& k : keys) HandleKey(k);
}
