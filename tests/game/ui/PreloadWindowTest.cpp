/*
 * Checks the start screen from its empty bar to the main screen, the scaling of its background and
 * the labels that follow the language. The fit is a pure calculation and needs no scene, while the
 * other tests step frames or build labels under the interface root.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/GameMainWindow.h"
#include "game/ui/LocalizedLabel.h"
#include "game/ui/PreloadWindow.h"

using namespace uitest;

TEST_F(UiFixture, StartScreenOpensTheMainScreenOnceAfterItsBarFills) {
    Frames(1);
    PreloadWindow* w = PreloadWindow::Show();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->sp->fillAmount, 0);
    auto* title = scene.Find("UIRoot/PreloadWindow/title/label")->GetComponent<eng::Text>();
    EXPECT_EQ(title->text, "Idle Ramparts");

    // 2.5 s at 60 frames a second is 150 frames; the bounds leave a few frames for start-up and
    // closing, and the limit of 400 ends the wait if the main screen never comes.
    const int frames = FramesUntil([] { return GameMainWindow::Instance() != nullptr; }, 400);
    EXPECT_GE(frames, 148);  // 2.5 s at 60 frames a second
    EXPECT_LE(frames, 153);
    GameMainWindow* main = GameMainWindow::Instance();
    // Two more seconds pass to show that the filled bar does not open a second main screen.
    Frames(120);
    EXPECT_EQ(GameMainWindow::Instance(), main);
    // A closed window keeps its slot in the list with an empty handle, so the size stays 2.
    ASSERT_EQ(root->windows.size(), 2u);
    EXPECT_EQ(root->windows[0].get(), nullptr);  // the start screen closed
    EXPECT_EQ(root->getCurrentMainWindow(), main);
    EXPECT_EQ(eng::EngineLog::ErrorCount(), 0);
}

TEST(PreloadWindowFit, BackgroundCoversTheRootKeepingItsProportion) {
    // The art never shrinks: it is enlarged only when the root exceeds it. A 900 wide root gives a
    // height of 900 / 852 * 1386, about 1464, and a 1400 high root gives a width of about 861.
    const eng::Vec2 art{852, 1386};
    struct Case {
        eng::Vec2 root, expected;
    } cases[] = {
        {{640, 1136}, art},                          // fits already
        {{900, 1136}, {900, 900 / 852.f * 1386}},    // wider than the art
        {{640, 1400}, {1400 / 1386.f * 852, 1400}},  // taller than the art
    };
    for (const auto& c : cases) {
        const eng::Vec2 got = PreloadWindow::FitBackground(c.root, art);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3);
        EXPECT_NEAR(got.y, c.expected.y, 1e-3);
    }
}

TEST_F(UiFixture, LocalizedLabelsFollowTheLanguage) {
    eng::GameObject* go = MakeRect("label", {200, 40});
    auto* text = go->AddComponent<eng::Text>();
    auto* label = go->AddComponent<LocalizedLabel>();
    label->key = "PreloadLoading";
    label->UpdateLocalization();
    EXPECT_EQ(text->text, "Loading...");
    // The text holds a backslash followed by an n, as language files write it, and the label turns
    // the pair into a real line break.
    label->SetText("one\\ntwo");
    EXPECT_EQ(text->text, "one\ntwo");
    // The key is still set after SetText, so switching the language replaces the text set by hand.
    GameLocalizationWrap::LoadLanguage("cn", std::string("PreloadLoading = 加载中\n"));
    GameLocalizationWrap::SelectLanguage("cn");  // tells the interface root "OnLocalize"
    EXPECT_EQ(text->text, "加载中");
    label->key = "";
    label->UpdateLocalization();
    EXPECT_EQ(text->text, "");
}
