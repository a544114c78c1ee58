#pragma once
// A fresh run for the main-screen tests: the interface fixture with the test pass phrase,
// the shipped tables and an in-memory save, the dialog and main-screen hooks, the sound
// service without a device (so a test can ask which effect is playing) and no video
// service (every video pays at once). A test that needs the battle adds the battlefield.
#include <string>

#include "UiFixture.h"
#include "engine/anim/Tweens.h"
#include "engine/audio/AudioSystem.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/ui/Button.h"
#include "game/GameWiring.h"
#include "game/audio/GameSoundSetup.h"
#include "game/audio/SoundManager.h"
#include "game/battle/GamePlay.h"
#include "game/state/GameData.h"
#include "game/tables/MetaManager.h"
#include "game/ui/GameMainWindow.h"
#include "game/ui/RegisterDialogs.h"
#include "game/ui/RegisterMainScreen.h"
#include "game/ui/TitleButtonPanel.h"
#include "support/StateFixture.h"

namespace mainscreentest {

struct MainScreenFixture : uitest::UiFixture {
    explicit MainScreenFixture(eng::IPlatform* platform = nullptr) : UiFixture(platform) {}
    void SetUp() override {
        testutil::UseTestSettings();
        UiFixture::SetUp();
        wall().Set(1709942400.0);  // a real day, so day-based gifts start fresh
        eng::AudioSystem::Install(engine, nullptr);
        SetupGameSound(scene);
        SoundManager::Init();
        MetaManager::Init();
        GameData::Init();
        WireGame();
        eng::EngineLog::ClearRecent();
    }
    void TearDown() override { eng::AudioSystem::Uninstall(engine); }

    eng::SimulatedWallClock& wall() {
        return static_cast<eng::SimulatedWallClock&>(engine.wallClock());
    }
    // The battlefield with its controller; the main screen starts it when shown.
    GamePlay* AddBattlefield() {
        eng::GameObject* field = eng::TemplateLoader::Instantiate(scene, "Battle/Battlefield");
        return field->GetComponent<GamePlay>();
    }
    GameMainWindow* ShowMain() {
        GameMainWindow* w = GameMainWindow::Show();
        Frames(1);
        return w;
    }
    // Clicks the object the way the pointer would, through its button's listeners.
    static void Click(eng::GameObject* go) {
        ASSERT_NE(go, nullptr);
        auto* b = go->GetComponent<eng::Button>();
        ASSERT_NE(b, nullptr) << go->name();
        b->onClick.Invoke();
    }
    eng::GameObject* Find(const std::string& path) { return scene.Find(path); }
    // Whether an effect with this name is playing now.
    static bool Playing(const std::string& clip) {
        SoundManager* m = SoundManager::Instance();
        if (!m) return false;
        for (const auto& h : m->Ses)
            if (h && h->isPlaying() && h->clip() && h->clip()->name() == clip) return true;
        return false;
    }
    // Active copies of a fly-in (the original stays hidden).
    static int ActiveCopies(eng::GameObject* original) {
        if (!original) return 0;
        int n = 0;
        for (eng::Transform* t : original->transform().parent()->children())
            n += t->gameObject().name() == original->name() && t->gameObject().activeSelf() &&
                 !t->gameObject().destroyPending();
        return n;
    }
    static bool LogMentions(const std::string& text) {
        return testutil::StateFixture::LogMentions(text);
    }
};

}  // namespace mainscreentest
