/*
 * Opens the reward window for each kind of prize, taps its buttons or plays a scripted video, and
 * compares what it shows and what reaches the player's balance. Payment follows a tap with a
 * delay, so the tests let the window settle before they read coins or gems. The balances live in
 * shared game state, so each test compares against a value it read beforehand. Closing and
 * reopening matter too, because one window object serves successive prizes.
 */
#include <gtest/gtest.h>

#include <string>

#include "ProgressionFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/TierMark.h"
#include "game/core/TutorialStep.h"
#include "game/progression/ClaimWindow.h"
#include "game/state/PlayerSettings.h"

using namespace progressiontest;

namespace {

struct ClaimWindowTest : ProgressionFixture {
    // Passes the same defender picture name for every kind, so a test can see that only a defender
    // prize uses it. One frame runs before the window is handed back for inspection.
    ClaimWindow* Open(RewardType tp, int amount, int adTimes = 2) {
        ClaimWindow* w = ClaimWindow::Show(tp, BigInteger(amount), "shop_defender_003", adTimes);
        Frames(1);
        return w;
    }
};

}  // namespace

TEST_F(ClaimWindowTest, IconAndVideoOptionByKind) {
    struct Case {
        RewardType tp;
        std::string sprite;
        bool video;
    };
    // Coins are the one kind here that offers a video.
    const Case cases[] = {
        {RewardType::Coin, "DynamicUI/ls_jl", true},
        {RewardType::Gem, "DynamicUI/ty_zs", false},
        {RewardType::Frenzy, "WheelUI/speedup", false},
        {RewardType::Defender, "DefenderShop/shop_defender_003", false},
        {RewardType::Drone, "WheelUI/drone", false},
        {RewardType::Other, "", false},
    };
    for (const Case& c : cases) {
        ClaimWindow* w = Open(c.tp, 7);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->RewardImage->sprite, c.sprite) << int(c.tp);
        EXPECT_EQ(w->AdButton->activeSelf(), c.video) << int(c.tp);
        EXPECT_EQ(w->RewardNum->text, "x7");
        if (!c.video) {
            // With the video button hidden, the claim button moves to the middle, at x 0.
            EXPECT_EQ(w->ClaimButton->transform().localPosition().x, 0);
        }
        ClaimWindow::Close();
        Frames(1);
    }
    // A kind forced in by a cast must still open a window: it logs a message and shows no picture,
    // but keeps the amount.
    ClaimWindow* w = Open(static_cast<RewardType>(9), 5);
    EXPECT_TRUE(LogMentions("please rewrite this method!"));
    EXPECT_EQ(w->RewardImage->sprite, "");
    EXPECT_EQ(w->RewardNum->text, "x5");
}

// Colour-blind marks: a defender prize wears its tier's badge; the next prize in the same
// window, a coin, wears none.
TEST_F(ClaimWindowTest, ADefenderPrizeWearsItsTierBadgeAndOtherPrizesNone) {
    PlayerSettings::setColorblind(true);
    ClaimWindow* w = Open(RewardType::Defender, 1);
    const eng::Transform* mark = w->RewardImage->transform().Find(TierMark::kName);
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->gameObject().activeInHierarchy());
    EXPECT_EQ(mark->gameObject().GetComponent<eng::Image>()->sprite, TierMark::Art(2));
    ClaimWindow::Close();
    Frames(1);
    ClaimWindow* again = Open(RewardType::Coin, 5);
    // The kept window is the same object, so the mark found in the first opening can still be
    // examined in the second.
    ASSERT_EQ(again, w);
    EXPECT_FALSE(mark->gameObject().activeSelf());
}

TEST_F(ClaimWindowTest, NoVideoOptionDuringTheTutorial) {
    GameData::setNoviceGuideID(TutorialStep::Merge);
    // A coin prize would otherwise offer the video, so its absence here comes from the tutorial
    // step.
    ClaimWindow* w = Open(RewardType::Coin, 100);
    EXPECT_FALSE(w->AdButton->activeSelf());
    EXPECT_EQ(w->ClaimButton->transform().localPosition().x, 0);
}

TEST_F(ClaimWindowTest, BackgroundTurnsClockwiseUntilClaimed) {
    ClaimWindow* w = Open(RewardType::Gem, 3);
    Frames(60);
    const float turned = w->bg->transform().localRotationZ();
    // Clockwise is a negative angle: 60 frames turn the background by about 10 degrees, and the
    // second layer keeps the same angle.
    EXPECT_NEAR(turned, -10.f, 0.5f);
    EXPECT_FLOAT_EQ(w->bg02->transform().localRotationZ(), turned);
    w->ClickClaim();
    Frames(5);
    EXPECT_FLOAT_EQ(w->bg->transform().localRotationZ(), turned);
}

// 1500 coins with a multiplier of 3: claiming pays 1500, the video 4500, and every way
// of tapping pays once, 0.9 s after the tap.
TEST_F(ClaimWindowTest, CoinsArePaidOnceWhicheverWayTaken) {
    const BigInteger start = GameData::getCoin();
    auto paid = [&] { return GameData::getCoin() - start; };
    enum Way { Claim, DoubleClaim, CloseThenClaim, Video, VideoThenClaim, ClaimDuringVideo };
    struct Case {
        Way way;
        int expected;
    };
    const Case cases[] = {{Claim, 1500}, {DoubleClaim, 1500},    {CloseThenClaim, 1500},
                          {Video, 4500}, {VideoThenClaim, 4500}, {ClaimDuringVideo, 1500}};
    // Carries the balance from one case to the next, so each case is measured alone although they
    // all add to the same coins.
    BigInteger before = start;
    for (const Case& c : cases) {
        ClaimWindow* w = Open(RewardType::Coin, 1500, 3);
        EXPECT_EQ(w->AdLabel->text, "x3");
        switch (c.way) {
            case Claim:
                Click(w->ClaimButton.Get());
                break;
            case DoubleClaim:
                Click(w->ClaimButton.Get());
                Click(w->ClaimButton.Get());
                break;
            case CloseThenClaim:
                Click(w->CloseButton.Get());
                // Three frames are well short of the payment delay, so the claim tap lands while
                // the close tap's payment is still waiting.
                Frames(3);
                Click(w->ClaimButton.Get());
                break;
            case Video:
                Click(w->AdButton.Get());
                EXPECT_EQ(ads->shows.back(), "claimWindow3");
                FinishVideo();
                break;
            case VideoThenClaim:
                Click(w->AdButton.Get());
                FinishVideo();
                Click(w->ClaimButton.Get());
                // Once the video has earned the reward, neither button may add to it: the case
                // stays at 4500, not 6000 or 9000.
                Click(w->AdButton.Get());
                break;
            case ClaimDuringVideo:
                Click(w->AdButton.Get());
                // The claim wins over the video still running. It pays the plain 1500, and the
                // video's end adds nothing.
                Click(w->ClaimButton.Get());
                FinishVideo();
                break;
        }
        EXPECT_EQ(GameData::getCoin(), before) << "paid before the fly-in, way " << c.way;
        Settle();
        EXPECT_EQ(GameData::getCoin() - before, BigInteger(c.expected)) << "way " << c.way;
        EXPECT_EQ(ClaimWindow::Instance(), nullptr);
        before = GameData::getCoin();
    }
    // Four plain claims and two videos: 6000 + 9000 = 15000 coins.
    EXPECT_EQ(paid(), BigInteger(1500 * 4 + 4500 * 2));
}

TEST_F(ClaimWindowTest, GemsArePaidOnClaimAndOtherKindsPayNothing) {
    const int gems = UserData::getUserGem();
    const BigInteger coins = GameData::getCoin();
    Click(Open(RewardType::Gem, 25)->ClaimButton.Get());
    Settle();
    EXPECT_EQ(UserData::getUserGem(), gems + 25);
    // These prizes are taken with the close button, and neither balance may move.
    for (RewardType tp : {RewardType::Frenzy, RewardType::Defender, RewardType::Drone}) {
        Click(Open(tp, 4)->CloseButton.Get());
        Settle();
    }
    EXPECT_EQ(UserData::getUserGem(), gems + 25);
    EXPECT_EQ(GameData::getCoin(), coins);
}

TEST_F(ClaimWindowTest, AVideoThatDoesNotFinishKeepsTheWindowOpen) {
    const BigInteger coins = GameData::getCoin();
    ClaimWindow* w = Open(RewardType::Coin, 100);
    Click(w->AdButton.Get());
    // Only the closing notice is sent, with no notice of a reward, so the window must stay open
    // and pay nothing.
    ads->Send(eng::AdService::NoticeKind::Closed);
    Settle();
    EXPECT_EQ(ClaimWindow::Instance(), w);
    EXPECT_EQ(GameData::getCoin(), coins);
    Click(w->ClaimButton.Get());
    Settle();
    // The abandoned video leaves the claim button working at the plain amount: 100, not the 200
    // that the default multiplier of 2 would give.
    EXPECT_EQ(GameData::getCoin(), coins + BigInteger(100));
}

TEST_F(ClaimWindowTest, TakingARewardTellsTheWheel) {
    int told = 0;
    ClaimWindow::hooks().onRewardTaken = [&] { ++told; };
    Click(Open(RewardType::Gem, 1)->ClaimButton.Get());
    ClaimWindow* w = Open(RewardType::Coin, 1);
    Click(w->AdButton.Get());
    FinishVideo();
    Settle();
    // One reward is taken by claiming and one by video, and each route tells once.
    EXPECT_EQ(told, 2);
}
