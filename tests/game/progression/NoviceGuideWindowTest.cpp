/*
 * Checks the tutorial overlay: which step it shows, where its hole lies, which touches pass
 * through it and how it keeps its place when the window changes shape. The step number saved in
 * GameData steers everything, so a test sets it first and then opens the main window or calls
 * start() on the guide. Results are read back from the interface itself, by raycasts at screen
 * points, world bounds, sibling order and the rectangle given to the overlay's material.
 */
#include <gtest/gtest.h>

#include "QuestFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/DefenderManager.h"
#include "game/core/InvokeFunc.h"
#include "game/core/TutorialStep.h"
#include "game/progression/NewDefenderShowWindow.h"
#include "game/progression/NoviceGuideWindow.h"
#include "game/ui/TitleButtonPanel.h"

using namespace questtest;

namespace {

struct GuideFixture : QuestFixture {
    GameMainWindow* main = nullptr;
    // The step is saved and the battlefield built before the main window opens, because opening it
    // is what brings up the guide for the saved step. The result is null when no guide opened, so
    // callers assert on it first. Each call replaces main.
    NoviceGuideWindow* Start(int step) {
        GameData::setNoviceGuideID(step);
        AddBattlefield();
        main = ShowMain();
        Frames(1);
        return NoviceGuideWindow::Instance();
    }
    // The topmost interface object under a screen point, or null.
    eng::GameObject* HitAt(eng::Vec2 p) {
        std::vector<eng::RaycastResult> hits;
        root->gameObject().GetComponent<eng::GraphicRaycaster>()->Raycast(p, hits);
        return hits.empty() ? nullptr : hits.front().gameObject.Get();
    }
    eng::Rect HoleBounds(NoviceGuideWindow& w) { return w.target->WorldBounds(); }
};

}  // namespace

TEST_F(GuideFixture, ANewPlayerSeesStepOneAndAFinishedOneNever) {
    NoviceGuideWindow* w = Start(1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ID, 1);
    EXPECT_EQ(TextOf(w->describe), GameLocalizationWrap::Get("NoviceGuide1"));
    // Removed at once, so that a guide found at the end could only be one opened by the second
    // Show.
    scene.DestroyImmediate(&w->gameObject());
    GameData::setNoviceGuideID(TutorialStep::Finished);
    main->closewindow();
    Frames(1);
    GameMainWindow::Show();
    Frames(1);
    EXPECT_EQ(NoviceGuideWindow::Instance(), nullptr);
}

TEST_F(GuideFixture, OnlyTouchesInsideTheHoleReachTheBuyButton) {
    NoviceGuideWindow* w = Start(1);
    ASSERT_NE(w, nullptr);
    const eng::Rect hole = HoleBounds(*w);
    eng::GameObject* buy = Find("UIRoot/GameMainWindow/callBuyDefender");
    ASSERT_NE(buy, nullptr);
    const eng::Rect button = buy->GetComponent<eng::RectTransform>()->WorldBounds();
    EXPECT_NEAR(hole.center().x, button.center().x, 0.01);
    EXPECT_NEAR(hole.w, button.w, 0.01);
    // 1 unit inside the left edge passes to the button; 1 unit outside is the overlay's,
    // although the drawn hole (5 units larger) looks open there.
    const float y = hole.center().y;
    EXPECT_EQ(HitAt({hole.x + 1, y}), buy);
    EXPECT_EQ(HitAt({hole.x - 1, y}), &w->gameObject());
    // x and z of _Rectangle are the hole's left and right edges in the canvas's own units, hence
    // the division by the root's scale: a hole 200 pixels wide at scale 2 is drawn 200 / 2 + 10 =
    // 110 wide.
    const eng::Vec4 r = w->overlay->material().GetVector("_Rectangle");
    EXPECT_FLOAT_EQ(r.z - r.x, hole.w / root->transform().localScale().x + 10);
}

TEST_F(GuideFixture, EachBuyPressMovesTheStepOnAndTheLastEndsTheTutorial) {
    // Starts at the last step, where one press has to store Finished; the window itself is checked
    // only after a frame has run.
    NoviceGuideWindow* w = Start(7);
    ASSERT_NE(w, nullptr);
    GameData::setCoin(BigInteger(100000));
    main->callBuyDefender();
    EXPECT_EQ(GameData::getNoviceGuideID(), TutorialStep::Finished);
    Frames(1);
    EXPECT_EQ(NoviceGuideWindow::Instance(), nullptr);
    // Over: a press leaves it over.
    main->callBuyDefender();
    EXPECT_EQ(GameData::getNoviceGuideID(), TutorialStep::Finished);
}

TEST_F(GuideFixture, TheMergeStepHolesBothCellsAndShowsTheFinger) {
    NoviceGuideWindow* w = Start(3);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->maskType, 0);
    DefenderManager* dm = DefenderManager::Instance();
    ASSERT_NE(dm, nullptr);
    EXPECT_TRUE(dm->FingerGame);
    eng::Camera* cam = eng::Camera::main();
    const eng::Rect hole = HoleBounds(*w);
    // The cells are world objects and the hole is an interface rectangle, so their positions go
    // through the camera to screen points before they are compared.
    for (int cell : {0, 1}) {
        const eng::Vec2 p =
            cam->WorldToScreenPoint(dm->gridAnchors[size_t(cell)]->transform().position()).xy();
        EXPECT_TRUE(hole.Contains(p)) << cell;
    }
    // A third cell must stay outside, or a hole over the whole board would pass as well.
    const eng::Vec2 other =
        cam->WorldToScreenPoint(dm->gridAnchors[3]->transform().position()).xy();
    EXPECT_FALSE(hole.Contains(other));
}

TEST_F(GuideFixture, TheClaimStepWaitsASecondAndClosingWithinItCancelsTheCall) {
    NoviceGuideWindow* w = Start(4);
    ASSERT_NE(w, nullptr);
    // While it waits, the window exists at scale 0, unseen, and _NoviceGuide holds the handle of
    // the delayed call; it is -1 once the call has run.
    EXPECT_EQ(w->transform().localScale().x, 0);
    EXPECT_GE(w->_NoviceGuide, 0);
    // Other calls may be pending too, so the test compares counts: Close must take away exactly
    // one.
    const int pending = InvokeFunc::pendingCount();
    NoviceGuideWindow::Close();
    EXPECT_EQ(InvokeFunc::pendingCount(), pending - 1);
    EXPECT_EQ(NoviceGuideWindow::Instance(), nullptr);
}

TEST_F(GuideFixture, TheClaimStepShowsAfterTheSecond) {
    NoviceGuideWindow* w = Start(4);
    ASSERT_NE(w, nullptr);
    wall().Advance(1.1);
    Frames(2);
    EXPECT_EQ(w->transform().localScale().x, 1);
    EXPECT_EQ(w->_NoviceGuide, -1);
    EXPECT_EQ(root->transform().children().back(), &w->transform());
}

// The dim covers every window shape, the sides of a wide one included, and the hole stays
// on the buy button when the window changes shape.
TEST_F(GuideFixture, TheOverlayCoversTheWholeWindowAndItsHoleFollowsTheButton) {
    struct Shape {
        int w, h;
    };
    engine.SetScreenSize(1280, 720);
    NoviceGuideWindow* w = Start(1);
    ASSERT_NE(w, nullptr);
    eng::GameObject* buy = Find("UIRoot/GameMainWindow/callBuyDefender");
    ASSERT_NE(buy, nullptr);
    // The first start's daily gems fly into the title bar over the dim; then it is under.
    TitleButtonPanel* bar = TitleButtonPanel::Instance();
    ASSERT_NE(bar, nullptr);
    FramesUntil([&] { return !bar->flying(); }, 600);
    // Wide, tall, less tall and wide again: returning to the first shape shows that nothing is
    // kept from the shapes between.
    for (Shape s : {Shape{1280, 720}, Shape{390, 844}, Shape{450, 800}, Shape{1280, 720}}) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        engine.SetScreenSize(s.w, s.h);
        Frames(1);
        const eng::Rect dim = w->overlay->rectTransform()->WorldBounds();
        EXPECT_NEAR(dim.x, 0, 0.5);
        EXPECT_NEAR(dim.y, 0, 0.5);
        EXPECT_NEAR(dim.w, float(s.w), 0.5);
        EXPECT_NEAR(dim.h, float(s.h), 0.5);
        const eng::Rect button = buy->GetComponent<eng::RectTransform>()->WorldBounds();
        const eng::Rect hole = HoleBounds(*w);
        EXPECT_NEAR(hole.center().x, button.center().x, 0.5);
        EXPECT_NEAR(hole.center().y, button.center().y, 0.5);
        EXPECT_NEAR(hole.w, button.w, 0.5);
        // The drawn hole is the button's rectangle, 5 units larger, in the overlay's space.
        const eng::Vec4 r = w->overlay->material().GetVector("_Rectangle");
        const float scale = root->transform().localScale().x;
        EXPECT_NEAR(r.z - r.x, button.w / scale + 10, 0.5);
        // Touches on the sides and above are the overlay's; the button takes its own.
        EXPECT_EQ(HitAt({2, float(s.h) / 2}), &w->gameObject());
        eng::GameObject* corner = HitAt({float(s.w) - 2, float(s.h) - 2});
        EXPECT_EQ(corner, &w->gameObject()) << (corner ? corner->name() : "");
        EXPECT_EQ(HitAt(button.center()), buy);
    }
}

TEST_F(GuideFixture, TheTitleBarComingToTheFrontStaysUnderTheOverlay) {
    NoviceGuideWindow* w = Start(1);
    ASSERT_NE(w, nullptr);
    TitleButtonPanel* bar = TitleButtonPanel::Instance();
    ASSERT_NE(bar, nullptr);
    eng::GameObject* plus = bar->btnAdCoin.Get();
    ASSERT_NE(plus, nullptr);
    // Taken before the fly-in starts, this is a point where the bar's own button lies; at the end
    // the overlay must answer there instead.
    const eng::Vec2 p = plus->GetComponent<eng::RectTransform>()->WorldBounds().center();
    bar->ShowGemAnim();  // the fly-in shows over the dim while it flies
    Frames(1);
    // A higher sibling index is drawn later, so the bar is in front now and must be behind at the
    // end.
    EXPECT_GT(bar->transform().GetSiblingIndex(), w->transform().GetSiblingIndex());
    ASSERT_GT(FramesUntil([&] { return !bar->flying(); }, 600), 0);
    Frames(1);
    EXPECT_EQ(HitAt(p), &w->gameObject());
    EXPECT_LT(bar->transform().GetSiblingIndex(), w->transform().GetSiblingIndex());
}

TEST_F(GuideFixture, TheFingerOfTheMergeStepsFollowsTheBoardWhenTheWindowChangesShape) {
    struct Step {
        int id, from, to;
    };
    struct Shape {
        int w, h;
    };
    // Step 3 slides between cells 1 and 0, step 5 between cells 0 and 3. The second step starts at
    // 450x800, the shape the first one ended with.
    for (Step step : {Step{3, 1, 0}, Step{5, 0, 3}}) {
        SCOPED_TRACE(step.id);
        ASSERT_NE(Start(step.id), nullptr);
        DefenderManager* dm = DefenderManager::Instance();
        ASSERT_NE(dm, nullptr);
        for (Shape s : {Shape{1280, 720}, Shape{390, 844}, Shape{450, 800}}) {
            SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
            engine.SetScreenSize(s.w, s.h);
            Frames(20);  // part way along its slide
            eng::GameObject* finger = dm->FingerGame.Get();
            ASSERT_NE(finger, nullptr);
            // On screen, the tip lies on the line from one cell to the other as they show now.
            eng::Camera* cam = eng::Camera::main();
            auto screenOf = [&](eng::Transform& t) {
                return cam->WorldToScreenPoint(t.position()).xy();
            };
            const eng::Vec2 a = screenOf(dm->gridAnchors[size_t(step.from)]->transform());
            const eng::Vec2 b = screenOf(dm->gridAnchors[size_t(step.to)]->transform());
            const eng::Vec2 ab = b - a, ap = screenOf(finger->transform()) - a;
            const float len = ab.Length();
            // Guards the divisions below; besides, cells that fall together on screen would prove
            // nothing.
            ASSERT_GT(len, 10);
            // The dot product over len is the tip's distance along the line, the cross product
            // over len its distance from it. With a at (0, 0), b at (100, 0) and the tip at (30,
            // 0.2) they are 30 and 0.2, which pass. Swapping the two cells would not change the
            // outcome.
            const float along = (ap.x * ab.x + ap.y * ab.y) / len;
            EXPECT_NEAR(std::fabs(ap.x * ab.y - ap.y * ab.x) / len, 0, 0.5);
            EXPECT_GT(along, 0);
            EXPECT_LT(along, len);
        }
        // Start builds a main window and a battlefield each time, so both go before the next step.
        scene.Destroy(&main->gameObject());
        scene.Destroy(Find("Battlefield"));
        Frames(1);
    }
}

// Every step points at its hole with a hand (the battlefield steps with the field's moving
// finger), and the claim step's text stays clear of the rewards it is about.
TEST_F(GuideFixture, EveryStepHasAHandAndTheClaimTextLeavesTheRewardsSeen) {
    NoviceGuideWindow* w = Start(TutorialStep::BuyFirst);
    ASSERT_NE(w, nullptr);
    for (int step : {TutorialStep::BuyFirst, TutorialStep::BuySecond, TutorialStep::Merge,
                     TutorialStep::Move, TutorialStep::BuyThird, TutorialStep::BuyLast}) {
        SCOPED_TRACE(step);
        GameData::setNoviceGuideID(step);
        // The same window is used throughout: start() makes it take up the step just saved, so the
        // step has to be set first.
        w->start();
        Frames(1);
        const bool field = step == TutorialStep::Merge || step == TutorialStep::Move;
        EXPECT_EQ(w->hand->activeInHierarchy(), !field);
        if (field) {
            EXPECT_TRUE(DefenderManager::Instance()->FingerGame);
        }
    }
    GameData::setMaxDefenderId(2);
    GameData::setNoviceGuideID(TutorialStep::ClaimNewDefender);
    NewDefenderShowWindow* nd = NewDefenderShowWindow::Show();
    ASSERT_NE(nd, nullptr);
    w->start();
    wall().Advance(1.1);
    Frames(2);
    EXPECT_TRUE(w->hand->activeInHierarchy());
    // One dim only: the tutorial's.
    EXPECT_FALSE(nd->transform().Find("mask")->gameObject().activeSelf());
    const eng::Rect bubble = w->describe->transform()
                                 .parent()
                                 ->gameObject()
                                 .GetComponent<eng::RectTransform>()
                                 ->WorldBounds();
    const eng::Rect reward =
        nd->RewardCoinText->gameObject().GetComponent<eng::RectTransform>()->WorldBounds();
    // Only heights are compared: the bubble must lie wholly above or wholly below the reward,
    // touching edges allowed. A bubble at 100..200 passes with a reward at 200..240 and fails with
    // one at 190..230.
    EXPECT_TRUE(bubble.yMax() <= reward.y || bubble.y >= reward.yMax())
        << "bubble " << bubble.y << ".." << bubble.yMax() << ", reward " << reward.y << ".."
        << reward.yMax();
}
