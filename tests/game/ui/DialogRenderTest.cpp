// Each dialog drawn headless at the default 450 x 800 window: its frame shows, and the
// picture is kept as a test artefact for a look.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/anim/TweenManager.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/sdl/SavePng.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/state/GameData.h"
#include "game/ui/DialogWindow.h"
#include "game/ui/GameRateWindow.h"
#include "game/ui/RegisterDialogs.h"
#include "game/ui/RegisterGameUi.h"
#include "game/ui/SetWindow.h"
#include "game/ui/TipWindow.h"
#include "support/RenderRig.h"
#include "support/StateFixture.h"

namespace {

// Sets up a drawable interface once per test: components registered, English loaded and selected,
// and the root created, so that windows can be opened right away.
struct RenderFixture : testutil::RenderRig {
    void SetUp() override {
        testutil::UseTestSettings();
        RegisterGameUiComponents();
        RegisterDialogComponents();
        engine.AddSystem(&render);
        eng::TweenManager::Install(engine);
        GameLocalizationWrap::LoadLanguageResource("en");
        GameLocalizationWrap::SelectLanguage("en");
        UIRoot::CreateRoot(engine.scene());
    }
    // Pairs with AddSystem in SetUp, which handed the engine a pointer to this fixture's own
    // render member.
    void TearDown() override { engine.RemoveSystem(&render); }

    // Half a second (enter animations done), saved where RAMPARTS_DIALOG_SHOTS says.
    eng::ImageData Shot(const std::string& name) {
        return RenderRig::Shot(name, 30, "RAMPARTS_DIALOG_SHOTS");
    }
    // Pixels close to the frame's gold trim (#e0b050).
    static int GoldPixels(const eng::ImageData& img) {
        // Red and green may differ by up to 23 and blue by up to 29, so blended edge pixels count
        // too. Red, for example, passes from 201 to 247.
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const uint8_t* p = img.pixel(x, y);
                if (std::abs(p[0] - 0xe0) < 24 && std::abs(p[1] - 0xb0) < 24 &&
                    std::abs(p[2] - 0x50) < 30)
                    ++n;
            }
        return n;
    }
};

TEST_F(RenderFixture, EveryDialogDrawsItsFrame) {
    // A name in two scripts, so the settings pictures show both Latin and Chinese letters.
    GameData::SetUserName("Castellan 城主");
    struct Case {
        const char* name;
        std::function<void()> open;
        // The least number of gold pixels that counts as a drawn frame, lower for the smaller
        // windows.
        int minGold;
    } cases[] = {
        {"SetWindow", [] { SetWindow::Show(); }, 500},
        {"SetWindowRename", [] { SetWindow::Show()->OpenRename(); }, 500},
        {"SetWindowHead", [] { SetWindow::Show()->OpenHeadPanel(); }, 500},
        {"DialogWindow",
         [] {
             DialogWindow::Show(
                 "Leave the battle? Your defenders keep fighting while you are away, and the coins "
                 "they earn wait for you.",
                 [] {}, [] {});
         },
         300},
        {"GameRateWindow", [] { GameRateWindow::Show(); }, 300},
        {"TipWindow", [] { TipWindow::Show("Not enough coins!"); }, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        const eng::ImageData img = Shot(c.name);
        EXPECT_GE(GoldPixels(img), c.minGold);
        // Closes every kind of window, whichever the case opened, so a case needs no clean-up of
        // its own. This relies on Close accepting a window that is not open.
        SetWindow::Close();
        DialogWindow::Close();
        GameRateWindow::Close();
        TipWindow::Close();
        TipWindow::msgs().clear();
        // One frame for the closing to take effect, so the old window stays out of the next
        // picture.
        engine.Frame(1 / 60.f);
    }
    // Counted once for the whole run, so an error logged by any dialog fails the test.
    EXPECT_EQ(eng::EngineLog::ErrorCount(), 0);
}

}  // namespace
