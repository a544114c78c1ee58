// The pop-ups that come by themselves take turns: one at a time, those that pay before those
// that offer, never over a window the player opened, a message box or the tutorial (except
// the tutorial's own), each opened only when its turn comes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgressionFixture.h"
#include "game/progression/AdTipWindow.h"
#include "game/progression/NewDefenderShowWindow.h"
#include "game/progression/NoviceGuideWindow.h"
#include "game/progression/OfflineWindow.h"
#include "game/progression/ShopWindow.h"
#include "game/ui/DialogWindow.h"
#include "game/ui/GameRateWindow.h"

using namespace progressiontest;

namespace {

struct PopupQueueTest : ProgressionFixture {
    void SetUp() override {
        ProgressionFixture::SetUp();
        GameData::setMaxDefenderId(3);
    }
    // The main screen, once the offline window it opens has closed unseen and the new
    // defender of the best level set above was taken.
    void Main() {
        ShowMain();
        Frames(60);
        FramesUntil([] { return OfflineWindow::Instance() == nullptr; }, 8 * 60);
        ASSERT_EQ(OfflineWindow::Instance(), nullptr);
        if (NewDefenderShowWindow* w = NewDefenderShowWindow::Instance()) w->closewindow();
        Frames(1);
        ASSERT_TRUE(Queued().empty());
    }
    static std::vector<std::string> Queued() { return UIRoot::root()->queuedWindows(); }
    // The window drawn on top of the interface root.
    static UIWindow* Top() {
        const auto& children = UIRoot::root()->transform().children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (auto* w = (*it)->gameObject().GetComponent<UIWindow>(); w && !w->closed()) return w;
        return nullptr;
    }
};

}  // namespace

TEST_F(PopupQueueTest, APopupWaitsForAWindowThePlayerOpenedAndShowsWhenItCloses) {
    Main();
    ShopWindow::Show();
    Frames(1);
    NewDefenderShowWindow::Request();
    Frames(30);
    EXPECT_EQ(NewDefenderShowWindow::Instance(), nullptr);
    EXPECT_EQ(Queued(), std::vector<std::string>{"NewDefenderShowWindow"});
    ShopWindow::Close();
    Frames(1);
    ASSERT_NE(NewDefenderShowWindow::Instance(), nullptr);
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(Top(), NewDefenderShowWindow::Instance());
}

TEST_F(PopupQueueTest, OneAtATimeThoseThatPayFirstAndEachClockStartsWhenItShows) {
    Main();
    GameRateWindow::Show();
    AdTipWindow::Request();            // offers gems
    NewDefenderShowWindow::Request();  // pays the level's coins
    AdTipWindow::Request();            // already waiting: once
    EXPECT_EQ(Queued(), (std::vector<std::string>{"NewDefenderShowWindow", "AdTipWindow"}));
    Frames(120);
    EXPECT_EQ(NewDefenderShowWindow::Instance(), nullptr);
    EXPECT_EQ(AdTipWindow::Instance(), nullptr);

    GameRateWindow::Close();
    Frames(1);
    ASSERT_NE(NewDefenderShowWindow::Instance(), nullptr);
    EXPECT_EQ(AdTipWindow::Instance(), nullptr);
    Frames(120);
    EXPECT_EQ(AdTipWindow::Instance(), nullptr) << "not over the new defender";

    NewDefenderShowWindow::Close();
    Frames(1);
    AdTipWindow* offer = AdTipWindow::Instance();
    ASSERT_NE(offer, nullptr);
    // Its first moment of ignored taps starts now, not when it was asked for.
    EXPECT_FALSE(offer->enable);
    Frames(int(AdTipWindow::kEnableDelay * 60) + 2);
    EXPECT_TRUE(offer->enable);
}

TEST_F(PopupQueueTest, AMessageBoxShowsAtOnceAboveEverythingAndHoldsTheQueue) {
    Main();
    NewDefenderShowWindow::Show();
    Frames(1);
    DialogWindow* box = DialogWindow::Show("saving failed", nullptr);
    ASSERT_NE(box, nullptr);
    NewDefenderShowWindow::Close();
    Frames(1);
    // A window opened after the box still draws under it.
    ShopWindow::Show();
    Frames(1);
    EXPECT_EQ(Top(), box);
    ShopWindow::Close();
    AdTipWindow::Request();
    Frames(60);
    EXPECT_EQ(AdTipWindow::Instance(), nullptr);
    box->callOk();
    Frames(1);
    EXPECT_NE(AdTipWindow::Instance(), nullptr);
}

TEST_F(PopupQueueTest, TheTutorialHoldsPopupsBackButShowsItsOwnWindowAtOnce) {
    GameData::setNoviceGuideID(TutorialStep::ClaimNewDefender);
    Main();
    ASSERT_NE(NoviceGuideWindow::Instance(), nullptr);
    AdTipWindow::Request();
    NewDefenderShowWindow::Request();
    Frames(1);
    EXPECT_NE(NewDefenderShowWindow::Instance(), nullptr);
    EXPECT_EQ(Queued(), std::vector<std::string>{"AdTipWindow"});
    // Claimed, the step moves on; the offer still waits for the tutorial's end.
    Click(NewDefenderShowWindow::Instance()->ClalmButton.Get());
    Settle();
    EXPECT_EQ(GameData::getNoviceGuideID(), TutorialStep::Move);
    EXPECT_EQ(AdTipWindow::Instance(), nullptr);
    NoviceGuideWindow::Close();
    Frames(1);
    EXPECT_NE(AdTipWindow::Instance(), nullptr);
}
