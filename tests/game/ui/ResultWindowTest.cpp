/*
 * Runs the battle's result window and the boss warning headlessly on the main screen, stepping
 * 1/60 s frames and reading the window, the wallet and the wave number afterwards. A result is
 * opened either through the hook the battle calls or by the window's own Show, and it closes by
 * timer, click or video. Closing runs a callback, which here counts closings or starts the next
 * wave, while boss coins land after a fly-in. The tests therefore keep running frames after a
 * close before they trust the balance, which also exposes a second payment.
 */
#include <gtest/gtest.h>

#include "MainScreenFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/EnemySpawner.h"
#include "game/core/TutorialStep.h"
#include "game/ui/BossWarningWindow.h"
#include "game/ui/GameRateWindow.h"
#include "game/ui/GameResultWindow.h"

using namespace mainscreentest;

namespace {

struct ResultFixture : MainScreenFixture {
    int closed = 0;
    void SetUp() override {
        MainScreenFixture::SetUp();
        // Past the tutorial, whose overlay holds the results back.
        GameData::setNoviceGuideID(TutorialStep::Finished);
        ShowMain();
        // The offline window the main screen opens decides unseen first.
        FramesUntil([] { return !UIRoot::root()->PopupMustWait(); }, 8 * 60);
        // Set last, so nothing earlier in the set-up shifts the 1000 that every balance check
        // starts from.
        GameData::setCoin(BigInteger(1000));
    }
    // Opens the result as the battle does: its closing counts as the next wave's start.
    GameResultWindow* Open(int type, const std::string& coin) {
        GamePlay::hooks().showGameResult(type, coin, [this] { closed++; });
        return GameResultWindow::Instance();
    }
    // Seconds of 1/60 s frames until the result window has closed.
    float SecondsUntilClosed(float limit) {
        // A limit of 4 allows 240 frames. Running out gives -1, which fails the callers' lower
        // bounds instead of passing as a quick close. The wait looks at closed, so a test that
        // opens several results must zero it before each one.
        const int frames = FramesUntil([this] { return closed > 0; }, int(limit * 60));
        return frames < 0 ? -1 : float(frames) / 60;
    }
};

}  // namespace

TEST_F(ResultFixture, OrdinaryWavesFlashForTwoSecondsAndPayNothing) {
    struct Case {
        int type;
        const char* sound;
        // A pointer to member lets one loop check a different panel of the window in each case.
        eng::Handle<eng::GameObject> GameResultWindow::*panel;
    } cases[] = {{GamePlay::kWaveWon, "se_win", &GameResultWindow::spSuccess},
                 {GamePlay::kWaveLost, "se_lose", &GameResultWindow::spFail}};
    for (const auto& c : cases) {
        closed = 0;
        GameResultWindow* w = Open(c.type, "");
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE((w->*c.panel)->activeSelf());
        EXPECT_FALSE(w->spBoss->activeSelf());
        EXPECT_TRUE(Playing(c.sound)) << c.sound;
        const float t = SecondsUntilClosed(4);
        EXPECT_GE(t, 2.f) << c.type;
        EXPECT_LE(t, 2.3f) << c.type;
        // Another second and a half in which a repeated close or a late payment would show.
        Frames(90);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(GameData::getCoin(), BigInteger(1000));
        EXPECT_EQ(GameResultWindow::Instance(), nullptr);
    }
}

TEST_F(ResultFixture, BossRewardCountsDownFromFiveAndIsPaidOnceAfterTheFlyIn) {
    const double opened = engine.frameClock().time();
    GameResultWindow* w = Open(GamePlay::kBossWon, "12345");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->bossSuccess->activeSelf());
    EXPECT_TRUE(w->spBoss->activeSelf());
    EXPECT_TRUE(w->btnAd->activeSelf());
    EXPECT_FALSE(w->btnAdRetry->activeSelf());
    EXPECT_EQ(w->labelCoin->text, "12,345");  // as the coin bar writes it
    EXPECT_EQ(w->labelAd->text, "x3");
    EXPECT_EQ(w->labelTimer->text, "0:05");
    EXPECT_TRUE(Playing("se_bossWin"));

    Frames(60);
    EXPECT_EQ(w->labelTimer->text, "0:04");
    // The countdown ends at 5 s: the fly-in starts and the coins follow 0.9 s later.
    FramesUntil([&] { return w->closing; }, 300);
    // The extra 1/60 allows for the frame on which the end is noticed, and 0.05 s is a slack of
    // three frames.
    EXPECT_NEAR(engine.frameClock().time() - opened, 5 + 1 / 60.0, 0.05);
    TitleButtonPanel* bar = TitleButtonPanel::Instance();
    EXPECT_EQ(ActiveCopies(bar->animCoin.Get()), 1);
    EXPECT_EQ(GameData::getCoin(), BigInteger(1000));
    w->callClose();  // a late click on a closing window
    // 50 frames are 0.83 s, just short of the 0.9 s landing, so the balance must still be
    // untouched; the next 10 bring it to 1 s and the coins are in.
    Frames(50);
    EXPECT_EQ(GameData::getCoin(), BigInteger(1000));
    Frames(10);
    EXPECT_EQ(GameData::getCoin(), BigInteger(1000 + 12345));
    Frames(120);
    EXPECT_EQ(GameData::getCoin(), BigInteger(1000 + 12345));
    EXPECT_EQ(closed, 1);
}

TEST_F(ResultFixture, VideoTriplesTheBossRewardOnceEvenWhenClickedTwice) {
    GameResultWindow* w = Open(GamePlay::kBossWon, "500");
    ASSERT_NE(w, nullptr);
    Click(w->btnAd.Get());  // no video service: the reward of the video comes at once
    Click(w->btnAd.Get());
    EXPECT_TRUE(w->closing);
    Frames(120);
    // One tripled payment gives 2500. Paying for both clicks would give 4000.
    EXPECT_EQ(GameData::getCoin(), BigInteger(1000 + 3 * 500));
    EXPECT_EQ(closed, 1);
    // Ten seconds outlast the five-second countdown, so a timer still running behind the video's
    // payment would be caught.
    Frames(600);
    EXPECT_EQ(GameData::getCoin(), BigInteger(1000 + 3 * 500));
}

TEST_F(ResultFixture, LostBossPaysItsShareAfterEightSeconds) {
    GameResultWindow* w = Open(GamePlay::kBossLost, "40");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->bossFail->activeSelf());
    EXPECT_FALSE(w->btnAd->activeSelf());
    EXPECT_TRUE(w->btnAdRetry->activeSelf());
    EXPECT_EQ(w->labelTimer->text, "0:08");
    EXPECT_TRUE(Playing("se_lose"));
    const float t = SecondsUntilClosed(12);
    EXPECT_GE(t, 8.f);
    EXPECT_LE(t, 8.5f);
    Frames(60);
    EXPECT_EQ(GameData::getCoin(), BigInteger(1000 + 40));
    EXPECT_EQ(GameRateWindow::Instance(), nullptr);  // the rating offer follows won bosses only
}

TEST_F(ResultFixture, LostBossExplainsItselfInsteadOfAnEmptyReward) {
    for (auto [coin, rewardShown] : {std::pair{"0", false}, std::pair{"40", true}}) {
        SCOPED_TRACE(coin);
        closed = 0;
        GameResultWindow* w = Open(GamePlay::kBossLost, coin);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->coinRow->activeSelf(), rewardShown);
        ASSERT_TRUE(w->labelHint->gameObject().activeSelf());
        // Only the wording around the figure is checked, so the percentage itself may vary.
        EXPECT_NE(w->labelHint->text.find("% of its health"), std::string::npos)
            << w->labelHint->text;
        EXPECT_NE(w->labelHint->text.find("Merge defenders"), std::string::npos)
            << w->labelHint->text;
        // Each result has to run out before the next opens, as both rounds use the same window
        // instance and counter.
        SecondsUntilClosed(12);
        Frames(60);
    }
    // A won boss shows its reward and no hint.
    GameResultWindow* w = Open(GamePlay::kBossWon, "7");
    EXPECT_TRUE(w->coinRow->activeSelf());
    EXPECT_FALSE(w->labelHint->gameObject().activeSelf());
}

TEST_F(ResultFixture, WonBossOffersTheRatingWhenItCloses) {
    Open(GamePlay::kBossWon, "1");
    SecondsUntilClosed(7);
    EXPECT_NE(GameRateWindow::Instance(), nullptr);
}

TEST_F(ResultFixture, BadRewardTextIsLoggedAndNotPaid) {
    // The leading digits must not count: reading this as 12 would leave 1012. The window still has
    // to close, or the next wave would never start.
    GameResultWindow* w = Open(GamePlay::kBossWon, "12x");
    w->callClose();
    Frames(120);
    EXPECT_EQ(GameData::getCoin(), BigInteger(1000));
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(LogMentions("boss reward is not a number"));
}

// Repeats the set-up steps instead of calling ResultFixture's, because the battlefield has to
// exist before the main screen is shown.
struct RetryFixture : ResultFixture {
    GamePlay* gp = nullptr;
    void SetUp() override {
        MainScreenFixture::SetUp();
        GameData::setNoviceGuideID(TutorialStep::Finished);
        gp = AddBattlefield();
        ShowMain();
        GameData::setCoin(BigInteger(1000));
    }
};

TEST_F(RetryFixture, RetryVideoReplaysTheBossWaveInsteadOfRestartingTheLevel) {
    const int waves = GameData::getLevelMeta()->waveCount;
    GameData::setWave(waves);
    EnemySpawner* sp = gp->enemySpawner.Get();
    ASSERT_NE(sp, nullptr);
    sp->isFail = true;
    int warnings = 0;
    GameData::hooks().showBossWarning = [&] { warnings++; };
    // The battle's own close registration: the next wave follows the window.
    GameResultWindow* w = GameResultWindow::Show(GamePlay::kBossLost, "40");
    w->AddOnCloseFunc([this] { gp->NextWave(); });
    Click(w->btnAdRetry.Get());
    EXPECT_FALSE(sp->isFail);
    // The retry steps back one wave because closing the window calls NextWave, which adds it
    // again. With 10 waves the number goes 10, 9, 10, and the boss wave is replayed.
    EXPECT_EQ(GameData::getWave(), waves - 1);
    Frames(90);
    EXPECT_EQ(GameData::getWave(), waves);
    EXPECT_EQ(warnings, 1);
    // Choosing the retry does not forfeit the lost boss's share.
    EXPECT_EQ(GameData::getCoin(), BigInteger(1000 + 40));
}

TEST_F(MainScreenFixture, BossWarningBlinksThreeTimesInAboutTwoSeconds) {
    GameData::hooks().showBossWarning();
    BossWarningWindow* w = BossWarningWindow::Instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Playing("se_bossAppear"));
    EXPECT_FLOAT_EQ(w->FrameImage->color.a, 0);
    Frames(20);  // a third of a second: the first peak
    EXPECT_NEAR(w->FrameImage->color.a, 1, 0.01);
    Frames(20);
    EXPECT_NEAR(w->FrameImage->color.a, 0, 0.01);
    // Brings the total to 118 frames, or 1.97 s, just before the blink ends at 120.
    Frames(78);
    EXPECT_FALSE(w->closing);
    const int frames = FramesUntil([] { return BossWarningWindow::Instance() == nullptr; }, 120);
    EXPECT_GT(frames, 0);
    EXPECT_LE(frames, 20);  // the blink ends at 2 s, the fade takes 0.2 s
}

TEST(BossWarningBlink, ColourRunsFromClearToWhiteAndBack) {
    const eng::Color clear{1, 1, 1, 0};
    struct Case {
        float r, alpha;
    } cases[] = {{0, 0}, {0.5f, 0.5f}, {1, 1}, {2, 0}, {5, 1}, {6, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(BossWarningWindow::BlinkColor(c.r, clear).a, c.alpha, 1e-5) << c.r;
    EXPECT_EQ(BossWarningWindow::BlinkColor(1, clear).r, 1);
}

TEST_F(RetryFixture, AWaveEndOpensTheResultAndItsCloseStartsTheNextWave) {
    ASSERT_EQ(GameData::getWave(), 1);
    // The battle plays itself here, with up to three minutes of game time for the first wave to
    // end.
    const int frames =
        FramesUntil([] { return GameResultWindow::Instance() != nullptr; }, 60 * 180);
    ASSERT_GT(frames, 0) << "the first wave never ended";
    const int type = GameResultWindow::Instance()->mType;
    // Either outcome is accepted, since the test does not steer the fight.
    ASSERT_TRUE(type == GamePlay::kWaveWon || type == GamePlay::kWaveLost) << type;
    EXPECT_EQ(GameData::getWave(), 1);
    // 2.5 s is longer than the two-second flash of an ordinary wave, so the window has closed and
    // its callback has run.
    Frames(60 * 2 + 30);
    EXPECT_EQ(GameResultWindow::Instance(), nullptr);
    // A won wave moves on to 2, while a lost one is played again as 1.
    EXPECT_EQ(GameData::getWave(), type == GamePlay::kWaveWon ? 2 : 1);
    EXPECT_EQ(eng::EngineLog::ErrorCount(), 0);
}
