// The pop-ups that come by themselves take turns: one at a time, those that pay before those
// that offer, never over a window the player opened, a message box or the tutorial (except
// the tutorial's own), each opened only when its turn comes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgressionFixture.h"
#include "game/battle/GamePlay.h"
#include "game/progression/AdTipWindow.h"
#include "game/progression/ClaimWindow.h"
#include "game/progression/NewDefenderShowWindow.h"
#include "game/progression/NoviceGuideWindow.h"
#include "game/progression/OfflineWindow.h"
#include "game/progression/ShopWindow.h"
#include "game/state/OwedGrants.h"
#include "game/ui/DialogWindow.h"
#include "game/ui/GameRateWindow.h"
#include "game/ui/GameResultWindow.h"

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

// A boss reward a run left owed (it ended with the result shown) is paid at the next start
// through the claim window, once; a boss of this run that ends meanwhile keeps its own.
TEST_F(PopupQueueTest, ABossRewardTheLastRunLeftOwedIsPaidOnceAndApartFromThisRunsBoss) {
    GameData::setCoin(BigInteger(1000));
    ASSERT_TRUE(OwedGrants::OweBossReward(BigInteger(4321)));
    ShowMain();
    ClaimWindow* claim = ClaimWindow::Instance();
    ASSERT_NE(claim, nullptr);
    EXPECT_EQ(claim->_rewardNum, BigInteger(4321));
    EXPECT_FALSE(claim->AdButton->activeSelf()) << "paid as it was won, no video offer";
    EXPECT_TRUE(OwedGrants::OwedBossReward().IsZero()) << "now owed by the claim window";

    int closed = 0;
    GameResultWindow::Request(GamePlay::kBossWon, "500", [&] { closed++; });
    EXPECT_TRUE(UIRoot::root()->PopupQueued("GameResultWindow"));
    EXPECT_EQ(OwedGrants::OwedBossReward(), BigInteger(500));
    Click(claim->ClaimButton.Get());
    Settle();
    EXPECT_EQ(GameData::getCoin(), BigInteger(1000 + 4321));
    // After the offline window the main screen asked for, which closes unseen.
    ASSERT_GT(FramesUntil([] { return GameResultWindow::Instance() != nullptr; }, 10 * 60), 0);
    FramesUntil([&] { return closed > 0; }, 8 * 60);
    Settle();
    EXPECT_EQ(GameData::getCoin(), BigInteger(1000 + 4321 + 500));
    EXPECT_TRUE(OwedGrants::OwedBossReward().IsZero());

    GameMainWindow::Close();
    ShowMain();
    Frames(60);
    EXPECT_EQ(ClaimWindow::Instance(), nullptr);
}
