// The frenzy, drone and new-defender windows and the drone's visits.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "ProgressionFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/DefenderManager.h"
#include "game/battle/DroneAI.h"
#include "game/battle/TierMark.h"
#include "game/core/TutorialStep.h"
#include "game/progression/AdTipWindow.h"
#include "game/progression/DroneWindow.h"
#include "game/progression/FrenzyWindow.h"
#include "game/progression/NewDefenderShowWindow.h"
#include "game/progression/OfflineWindow.h"
#include "game/state/CodePlayerPrefs.h"
#include "game/state/PlayerSettings.h"
#include "game/ui/GameRateWindow.h"

using namespace progressiontest;

namespace {

struct RewardWindowsTest : ProgressionFixture {
    void SetUp() override {
        ProgressionFixture::SetUp();
        // The rating prompt after the first boss would hold the other pop-ups back.
        CodePlayerPrefs::SetInt(GameRateWindow::GameRateShow, 1);
        AddBattlefield();
        ShowMain();
    }
    DefenderManager& Mgr() { return *DefenderManager::Instance(); }
    // The seconds since the main screen opened during which the drone is shown, up to
    // `end`; `at(s)` runs at the start of second s.
    std::vector<int> ShownSeconds(int end, const std::function<void(int)>& at = nullptr) {
        std::vector<int> shown;
        for (int s = 0; s < end; ++s) {
            if (at) at(s);
            Frames(30);  // mid-second
            if (DroneAI::Instance()->isShow) shown.push_back(s);
            Frames(30);
        }
        return shown;
    }
    static std::vector<int> Span(int from, int to) {
        std::vector<int> v;
        for (int s = from; s < to; ++s) v.push_back(s);
        return v;
    }
};

}  // namespace

TEST_F(RewardWindowsTest, FrenzyAddsThirtySecondsUpToTheCap) {
    UserData::setUserGem(12);
    Mgr().SetFrenzyTime(140);
    FrenzyWindow* w = FrenzyWindow::Show();
    Frames(1);
    EXPECT_EQ(w->Btntext->text, "5");
    Click(w->btnDiamnodFrenzy.Get());
    EXPECT_FLOAT_EQ(Mgr().FrenzyTime(), 150);
    EXPECT_EQ(UserData::getUserGem(), 7);
    // A video adds the same thirty seconds, and stops at the cap too.
    Mgr().SetFrenzyTime(100);
    Click(w->btnAdvertisingFrenzy.Get());
    EXPECT_EQ(ads->shows.back(), "frenzyTime");
    FinishVideo();
    EXPECT_FLOAT_EQ(Mgr().FrenzyTime(), 130);
    EXPECT_EQ(UserData::getUserGem(), 7) << "a video costs no gems";
    Click(w->btnAdvertisingFrenzy.Get());
    FinishVideo();
    EXPECT_FLOAT_EQ(Mgr().FrenzyTime(), 150);
    UserData::setUserGem(4);
    Mgr().SetFrenzyTime(10);
    Click(w->btnDiamnodFrenzy.Get());
    EXPECT_FLOAT_EQ(Mgr().FrenzyTime(), 10) << "too few gems: nothing";
}

TEST_F(RewardWindowsTest, FrenzyLeftIsSavedAsBoughtAsItRunsAndOnLeaving) {
    UserData::setUserGem(5);
    Click(FrenzyWindow::Show()->btnDiamnodFrenzy.Get());
    EXPECT_FLOAT_EQ(UserData::getFrenzyTime(), 30) << "saved with its price";
    // A run that ends without its quit steps keeps what was left at the last whole second.
    Frames(150);  // 2.5 s
    EXPECT_NEAR(UserData::getFrenzyTime(), 28, 0.02);
    Mgr().OnApplicationPause(true);
    EXPECT_NEAR(UserData::getFrenzyTime(), Mgr().FrenzyTime(), 0.001);
    // Run out, it is saved as none; a damaged value reads into the range.
    Mgr().SetFrenzyTime(0.5f);
    Frames(60);
    EXPECT_EQ(UserData::getFrenzyTime(), 0);
    CodePlayerPrefs::SetInt(UserData::frenzyTimeSaveKey, 1 << 30);
    EXPECT_FLOAT_EQ(UserData::getFrenzyTime(), GameConstance::frenzyMaxTime);
}

TEST_F(RewardWindowsTest, FrenzyCountsDownOnceASecondWhileOpen) {
    Mgr().SetFrenzyTime(65);
    FrenzyWindow* w = FrenzyWindow::Show();
    Frames(1);
    EXPECT_TRUE(w->isInvoke);
    EXPECT_EQ(w->text->text, "01:05");
    // One step a second, never two in one second and never a second skipped (a frame more
    // each second: sixty float steps of 1/60 fall just short of one second).
    const float first = w->frenzySlider->value();
    for (int second = 1; second <= 3; ++second) {
        Frames(61);
        EXPECT_FLOAT_EQ(w->frenzySlider->value(), first - float(second)) << second;
    }
    EXPECT_FLOAT_EQ(first, 64);
    EXPECT_EQ(w->text->text, "01:01");  // 61.95 s left
    w->CloseAnimDefault();
    EXPECT_TRUE(w->isInvoke);
    Frames(20);
    EXPECT_EQ(FrenzyWindow::Instance(), nullptr);
}

// The drone comes at second 30, stays 30 s and is away for 60 s, so visits begin at 30, 120 and
// 210. The sound is checked in the middle of a visit and in the middle of a gap.
TEST_F(RewardWindowsTest, TheDroneVisitsOnItsScheduleWithItsSound) {
    const std::vector<int> shown = ShownSeconds(250, [&](int s) {
        if (s == 45) {
            EXPECT_TRUE(Playing(DroneAI::kSound));
        }
        if (s == 90) {
            EXPECT_FALSE(Playing(DroneAI::kSound));
        }
    });
    std::vector<int> expected = Span(30, 60);
    for (int s : Span(120, 150)) expected.push_back(s);
    for (int s : Span(210, 240)) expected.push_back(s);
    EXPECT_EQ(shown, expected);
}

TEST_F(RewardWindowsTest, TheDronesHumEndsWithTheDrone) {
    ShownSeconds(45);
    ASSERT_TRUE(DroneAI::Instance()->isShow);
    ASSERT_TRUE(Playing(DroneAI::kSound));
    scene.Destroy(&DroneAI::Instance()->gameObject());
    Frames(2);
    EXPECT_EQ(DroneAI::Instance(), nullptr);
    EXPECT_FALSE(Playing(DroneAI::kSound));
}

TEST_F(RewardWindowsTest, AClosedDroneWindowOrATakenRewardPushesTheNextVisitBack) {
    // Closed after 10 s of display: back 10 + 30 s later.
    const std::vector<int> closed = ShownSeconds(100, [&](int s) {
        if (s == 40) {
            Click(DroneAI::Instance()->btnDrone.Get());
            ASSERT_NE(DroneWindow::Instance(), nullptr);
            Click(DroneWindow::Instance()->btnColse.Get());
        }
        // Its hum goes with it and comes back with it.
        if (s == 60) {
            EXPECT_FALSE(Playing(DroneAI::kSound));
        }
        if (s == 85) {
            EXPECT_TRUE(Playing(DroneAI::kSound));
        }
    });
    std::vector<int> expected = Span(30, 40);
    for (int s : Span(80, 100)) expected.push_back(s);
    EXPECT_EQ(closed, expected);
}

TEST_F(RewardWindowsTest, TakingTheAirdropQueuesFourAndSendsTheDroneFarAway) {
    GameData::setMaxDefenderId(5);
    const int reward = DroneWindow::RewardId();
    ASSERT_GT(reward, 0);
    // Fills the free cells, so that the gem button has nowhere to put a defender and must refuse
    // before taking gems.
    for (int cell = 0; cell < GameConstance::gridCount; ++cell)
        if (GameData::getGridDefenderId(cell) == 0) GameData::setGridDefenderId(cell, 1);
    const std::vector<int> shown = ShownSeconds(200, [&](int s) {
        if (s != 35) return;
        Click(DroneAI::Instance()->btnDrone.Get());
        DroneWindow* w = DroneWindow::Instance();
        UserData::setUserGem(10);
        Click(w->btnDim.Get());  // no free cell: a tip, no gems taken
        EXPECT_EQ(UserData::getUserGem(), 10);
        EXPECT_NE(DroneWindow::Instance(), nullptr);
        Click(w->btnFree.Get());
        FinishVideo();
        // A second tap and a second reward while the window closes must not queue another four,
        // which would make eight.
        Click(w->btnFree.Get());  // closing: nothing more
        FinishVideo();
        EXPECT_EQ(Mgr().defenderList2.size(), 4u);
        for (int id : Mgr().defenderList2) EXPECT_EQ(id, reward);
    });
    // Shown 5 s: back 5 + 60 + 30 + 30 s after it left.
    std::vector<int> expected = Span(30, 35);
    // The drone left at second 35, and 5 + 60 + 30 + 30 = 125 s later is second 160.
    for (int s : Span(160, 190)) expected.push_back(s);
    EXPECT_EQ(shown, expected);
}

// The coin reward is the price of the defender three levels below the new one, here 6 for level 9.
// Gems come from the level's own table row.
TEST_F(RewardWindowsTest, NewDefenderShowsTheNextSilhouetteAndPaysCoinsAndGems) {
    GameData::setMaxDefenderId(9);
    NewDefenderShowWindow* w = NewDefenderShowWindow::Show();
    Frames(1);
    eng::Transform* node = w->CurrentDerPosition->transform().parent();
    EXPECT_TRUE(node->Find("Next")->gameObject().activeSelf());
    ASSERT_EQ(w->NextDefPosition->transform().children().size(), 1u);
    EXPECT_EQ(w->CurrentDerPosition->transform().children().at(0)->localScale().x, 2);
    EXPECT_EQ(w->CurrentLv->text, "Level 9");
    const BigInteger coins = GameData::GetDefenderBuyPrice(6);
    EXPECT_EQ(w->RewardNum, coins);
    const LevelupGemMeta* row = MetaManager::levelupGemMetas().find(9);
    // A level without a row pays no gems, and the icon must then be hidden.
    const int gem = row ? row->gem : 0;
    EXPECT_EQ(w->gemIcon->activeSelf(), gem > 0);

    const BigInteger before = GameData::getCoin();
    const int gems = UserData::getUserGem();
    // The plain claim is made while the video is still playing. The late reward and the close tap
    // must then add nothing, so the coins are paid once, not doubled or repeated.
    Click(w->AdButton.Get());
    Click(w->ClalmButton.Get());  // claimed plainly while the video plays
    FinishVideo();
    Click(w->CloseButton.Get());
    Settle();
    EXPECT_EQ(GameData::getCoin() - before, coins);
    EXPECT_EQ(UserData::getUserGem(), gems + std::max(0, gem));
}

// Colour-blind marks on both figures: the last tier of a family, then the first of the next
// (a silhouette, whose colour is gone but whose badge is not).
TEST_F(RewardWindowsTest, NewDefenderFiguresWearTheirTierBadges) {
    PlayerSettings::setColorblind(true);
    GameData::setMaxDefenderId(10);
    NewDefenderShowWindow* w = NewDefenderShowWindow::Show();
    Frames(1);
    auto badge = [](const eng::Handle<eng::GameObject>& slot) -> const eng::GameObject* {
        const eng::Transform* mark = slot->transform().children().at(0)->Find(TierMark::kName);
        return mark ? &mark->gameObject() : nullptr;
    };
    const eng::GameObject* current = badge(w->CurrentDerPosition);
    const eng::GameObject* next = badge(w->NextDefPosition);
    ASSERT_TRUE(current && next);
    EXPECT_EQ(current->GetComponent<eng::Image>()->sprite, TierMark::Art(9));
    EXPECT_EQ(next->GetComponent<eng::Image>()->sprite, TierMark::Art(0));
    EXPECT_TRUE(current->activeInHierarchy() && next->activeInHierarchy());
    PlayerSettings::setColorblind(false);
    EXPECT_FALSE(current->activeSelf() || next->activeSelf());
}

// Level 20 pays the price of defender 17, and the video multiplies that by 2.
TEST_F(RewardWindowsTest, NewDefenderVideoDoublesTheCoinsOnly) {
    GameData::setMaxDefenderId(20);
    NewDefenderShowWindow* w = NewDefenderShowWindow::Show();
    Frames(1);
    const BigInteger before = GameData::getCoin();
    Click(w->AdButton.Get());
    FinishVideo();
    Settle();
    EXPECT_EQ(GameData::getCoin() - before, GameData::GetDefenderBuyPrice(17) * BigInteger(2));
}

// With 120 as the highest level there is nothing to preview, so the node, its text and the model
// must all be absent.
TEST_F(RewardWindowsTest, AtTheLastLevelThereIsNoNextDefender) {
    GameData::setMaxDefenderId(120);
    NewDefenderShowWindow* w = NewDefenderShowWindow::Show();
    Frames(1);
    eng::Transform* node = w->CurrentDerPosition->transform().parent();
    EXPECT_FALSE(node->Find("Next")->gameObject().activeSelf());
    EXPECT_FALSE(node->Find("text")->gameObject().activeSelf());
    EXPECT_TRUE(w->NextDefPosition->transform().children().empty());
}

TEST_F(RewardWindowsTest, ClaimingDuringTheTutorialMovesStepFourOn) {
    GameData::setNoviceGuideID(TutorialStep::ClaimNewDefender);
    GameData::setMaxDefenderId(2);
    NewDefenderShowWindow* w = NewDefenderShowWindow::Show();
    Frames(1);
    EXPECT_FALSE(w->AdButton->activeSelf());
    EXPECT_EQ(w->ClalmButton->transform().localPosition().x, 0);
    Click(w->ClalmButton.Get());
    Click(w->ClalmButton.Get());
    EXPECT_EQ(GameData::getNoviceGuideID(), TutorialStep::Move);
}

TEST_F(RewardWindowsTest, TheGemOfferDueInTheBackgroundWaitsForTheOfflineWindow) {
    bool pause = false, resume = false;
    // Exchanging each flag for false makes pause and resume last a single frame, as events rather
    // than states.
    engine.SetInputHook([&](eng::Input&, eng::AppEvents& e) {
        e.pause = std::exchange(pause, false);
        e.resume = std::exchange(resume, false);
    });
    // Stops a second short of the 300 s at which the offer falls due, so the two paused seconds
    // span that moment.
    Frames(299 * 60);
    pause = true;
    Frames(2 * 60);  // the offer falls due while the game is away
    EXPECT_EQ(AdTipWindow::Instance(), nullptr);
    resume = true;
    Frames(2);
    EXPECT_NE(OfflineWindow::Instance(), nullptr);
    EXPECT_EQ(AdTipWindow::Instance(), nullptr);
    // Postponed by its period: it comes once the offline window has gone.
    Frames(296 * 60);
    EXPECT_EQ(OfflineWindow::Instance(), nullptr);
    EXPECT_EQ(AdTipWindow::Instance(), nullptr);
    Frames(6 * 60);
    EXPECT_NE(AdTipWindow::Instance(), nullptr);
}

TEST_F(RewardWindowsTest,
       TheGemOfferIgnoresTapsForItsFirstMomentAndComesBackFiveMinutesAfterAClose) {
    Frames(300 * 60 + 2);
    AdTipWindow* w = AdTipWindow::Instance();
    ASSERT_NE(w, nullptr) << "offered five minutes after the main screen opened";
    // Taps in the first 0.8 s are swallowed: a tap meant for what was under it.
    Click(w->btnClose.Get());
    Click(w->btnAd.Get());
    EXPECT_TRUE(ads->shows.empty());
    EXPECT_EQ(AdTipWindow::Instance(), w);
    Frames(int(AdTipWindow::kEnableDelay * 60) - 6);
    Click(w->btnClose.Get());
    EXPECT_EQ(AdTipWindow::Instance(), w) << "still within its first 0.8 s";
    EXPECT_FALSE(w->closing || w->closed());
    Frames(8);
    Click(w->btnClose.Get());
    EXPECT_TRUE(w->closing || w->closed());
    Frames(60);
    EXPECT_EQ(AdTipWindow::Instance(), nullptr);
    // Due again five minutes after the close, not before.
    Frames((300 - 2) * 60);
    EXPECT_EQ(AdTipWindow::Instance(), nullptr);
    Frames(2 * 60 + 2);
    EXPECT_NE(AdTipWindow::Instance(), nullptr);
}
