// The main screen drawn headless over the battlefield at the default 450 x 800 window: the
// middle of the screen stays the battlefield's, and the pictures are kept as test
// artefacts for a look (RAMPARTS_MAINSCREEN_SHOTS names a folder for them).
#include <gtest/gtest.h>

#include <cstdlib>

#include "UiFixture.h"
#include "engine/anim/TweenManager.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/sdl/SavePng.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/scene/Engine.h"
#include "game/GameWiring.h"
#include "game/RegisterGameComponents.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/core/TutorialStep.h"
#include "game/state/GameData.h"
#include "game/state/UserData.h"
#include "game/tables/MetaManager.h"
#include "game/ui/BossWarningWindow.h"
#include "game/ui/GameMainWindow.h"
#include "game/ui/GameResultWindow.h"
#include "game/ui/RegisterMainScreen.h"
#include "game/ui/TitleButtonPanel.h"
#include "support/RenderRig.h"
#include "support/StateFixture.h"

namespace {

struct MainRenderFixture : testutil::RenderRig {
    MainRenderFixture() : RenderRig(1709942400.0) {}

    void SetUp() override {
        testutil::UseTestSettings();
        RegisterGameComponents();
        engine.AddSystem(&render);
        eng::TweenManager::Install(engine);
        GameLocalizationWrap::LoadLanguageResource("en");
        GameLocalizationWrap::SelectLanguage("en");
        engine.scene().CreateGameObject("pump")->AddComponent<uitest::Pump>();
        UIRoot::CreateRoot(engine.scene());
        WireGame();
        eng::TemplateLoader::Instantiate(engine.scene(), "Battle/Battlefield");
        GameData::setNoviceGuideID(TutorialStep::Finished);
    }
    void TearDown() override { engine.RemoveSystem(&render); }

    eng::ImageData Shot(const std::string& name, int frames = 30) {
        return RenderRig::Shot(name, frames, "RAMPARTS_MAINSCREEN_SHOTS");
    }
    // Pixels of the band between the top rows and the bottom buttons that differ.
    static int MiddleDifferences(const eng::ImageData& a, const eng::ImageData& b) {
        int n = 0;
        for (int y = a.height * 36 / 100; y < a.height * 88 / 100; ++y)
            for (int x = 0; x < a.width; ++x) {
                const uint8_t *p = a.pixel(x, y), *q = b.pixel(x, y);
                n += p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
            }
        return n;
    }
};

}  // namespace

TEST_F(MainRenderFixture, BattlefieldShowsThroughTheMiddleOfTheMainScreen) {
    UserData::updateDailyGemReward();  // no gem fly-in crossing the middle
    GameMainWindow* w = GameMainWindow::Show();
    ASSERT_NE(w, nullptr);
    Shot("main_screen");
    // Held still, the same frame with and without the interface.
    engine.frameClock().SetTimeScale(0);
    const eng::ImageData main = Shot("main_screen_still", 1);
    w->gameObject().SetActive(false);
    TitleButtonPanel::Instance()->gameObject().SetActive(false);
    const eng::ImageData field = Shot("battlefield_only", 1);
    EXPECT_EQ(MiddleDifferences(field, main), 0);
    // The top and the bottom are the interface's.
    const uint8_t* top = main.pixel(main.width / 2, 20);
    const uint8_t* under = field.pixel(field.width / 2, 20);
    EXPECT_NE(top[0] * 65536 + top[1] * 256 + top[2], under[0] * 65536 + under[1] * 256 + under[2]);
}

TEST_F(MainRenderFixture, ResultAndWarningWindowsDraw) {
    GameMainWindow::Show();
    GameResultWindow::Show(3, "123456");
    Shot("result_boss_won");
    GameResultWindow::Instance()->closewindow();
    GameResultWindow::Show(4, "4321");
    Shot("result_boss_lost");
    GameResultWindow::Instance()->closewindow();
    GameResultWindow::Show(4, "0");
    Shot("result_boss_lost_nothing");
    GameResultWindow::Instance()->closewindow();
    GameResultWindow::Show(1, "");
    Shot("result_won");
    GameResultWindow::Instance()->closewindow();
    BossWarningWindow::Show();
    Shot("boss_warning", 20);
    EXPECT_EQ(eng::EngineLog::ErrorCount(), 0);
}
