/*
 * Tests the main screen's counters, quick-buy button, level and rank labels, badges and video
 * offers against the game state behind them. A test sets up GameData or UserData, calls ShowMain,
 * then changes the state, clicks a button or moves the simulated wall clock, and reads the labels
 * and flags of GameMainWindow or TitleButtonPanel. Some labels follow by themselves through events
 * or the next frame, while others are refreshed here by calling an Update method. State that
 * decides what the screen shows on opening has to be set before ShowMain.
 */
#include <gtest/gtest.h>

#include "MainScreenFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvent.h"
#include "game/core/StringTools.h"
#include "game/progression/ShopWindow.h"
#include "game/state/UserData.h"
#include "game/ui/DialogWindow.h"
#include "game/ui/SetWindow.h"
#include "game/ui/TipWindow.h"

using namespace mainscreentest;

namespace {
// Returns the live string, not a copy, so the handle must still point to an existing text.
const std::string& TextOf(const eng::Handle<eng::Text>& h) {
    return h->text;
}
}  // namespace

// The amounts are chosen so the written form changes too: 123456 + 1000 = 124456 reads "124K", and
// taking 124000 away leaves 456, which needs no letter.
TEST_F(MainScreenFixture, CountersFollowCoinAndGemEventsAndPulseOnlyWhenTheyGrow) {
    GameData::setCoin(BigInteger(123456));
    UserData::updateDailyGemReward();  // today's gift taken: no gem change when shown
    ShowMain();
    TitleButtonPanel* bar = TitleButtonPanel::Instance();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(TextOf(bar->Text_Coin), GameData::getCoinString());
    // The first update after creation never pulses.
    EXPECT_FALSE(eng::Tweens::IsTweening(bar->spCoin.Get()));
    EXPECT_FALSE(eng::Tweens::IsTweening(bar->spGem.Get()));

    GameData::changeCoin(BigInteger(1000));
    EXPECT_EQ(TextOf(bar->Text_Coin), "124K");
    EXPECT_TRUE(eng::Tweens::IsTweening(bar->spCoin.Get()));
    Frames(30);  // two swells of 0.2 s
    EXPECT_FALSE(eng::Tweens::IsTweening(bar->spCoin.Get()));
    EXPECT_FLOAT_EQ(bar->spCoin->transform().localScale().x, 1);

    GameData::changeCoin(BigInteger(-124000));  // spending: new number, no pulse
    EXPECT_EQ(TextOf(bar->Text_Coin), "456");
    EXPECT_FALSE(eng::Tweens::IsTweening(bar->spCoin.Get()));

    // The gems are read first and compared by difference, so the test does not depend on how many
    // a new save holds.
    const int gems = UserData::getUserGem();
    UserData::changeUserGem(1234);
    EXPECT_EQ(TextOf(bar->Text_Gem), StringTools::formatNumber(gems + 1234));
    EXPECT_TRUE(eng::Tweens::IsTweening(bar->spGem.Get()));
}

// The overlay covers the button while coins are below the price, and the edge is tested from both
// sides: one coin short keeps it, the exact price removes it.
TEST_F(MainScreenFixture, QuickBuyPriceAndShortOfCoinsOverlayFollowTheCoins) {
    GameData::setCoin(BigInteger(0));
    GameMainWindow* w = ShowMain();
    const int n = GameMainWindow::BuyButtonDefenderId();
    ASSERT_GT(n, 0);
    const BigInteger price = ShopWindow::GetDefenderBuyPrice(n);
    EXPECT_EQ(TextOf(w->labelBuyDefender), StringTools::BigintToFormatString(price));
    EXPECT_EQ(w->iconBuyDefender->sprite,
              "DefenderHead/" + MetaManager::defenderMetas().at(n).head);
    EXPECT_TRUE(w->disBuyDefender->activeSelf());
    GameData::setCoin(price - BigInteger(1));
    EXPECT_TRUE(w->disBuyDefender->activeSelf());
    GameData::setCoin(price);
    EXPECT_FALSE(w->disBuyDefender->activeSelf());
    // A purchase raises the price the next coin change shows.
    GameData::changeBuyDefenderNum(n, 1);
    // Counting the purchase does not have to refresh the label by itself; this coin change does.
    // It also brings the coins from the exact price to 0, so the overlay must return.
    GameData::changeCoin(-price);
    const BigInteger next = ShopWindow::GetDefenderBuyPrice(n);
    EXPECT_GT(next, price);
    EXPECT_EQ(TextOf(w->labelBuyDefender), StringTools::BigintToFormatString(next));
    EXPECT_TRUE(w->disBuyDefender->activeSelf());
}

// The battlefield is added before the main screen is shown, because showing the screen is what
// starts it.
TEST_F(MainScreenFixture, QuickBuyPlacesADefenderOnTheBattlefield) {
    AddBattlefield();
    GameData::setCoin(BigInteger(1000000));
    ShowMain();
    const int empty = GameData::getGridEmptyIndex();
    // A free grid cell is a precondition of the purchase, so the test stops here if there is none.
    ASSERT_GE(empty, 0);
    const int n = GameMainWindow::BuyButtonDefenderId();
    // Read before the click, since the purchase itself raises the price of the next one.
    const BigInteger price = ShopWindow::GetDefenderBuyPrice(n);
    Click(Find("UIRoot/GameMainWindow/callBuyDefender"));
    EXPECT_EQ(GameData::getCoin(), BigInteger(1000000) - price);
    EXPECT_EQ(GameData::getBuyDefenderNum(n), 1);
    EXPECT_EQ(eng::EngineLog::ErrorCount(), 0);
}

// Neighbouring levels are held within 1 to 120: at level 1 the label before repeats 1 instead of
// showing 0, and at 120 the next one repeats 120 instead of 121.
TEST_F(MainScreenFixture, LevelLabelsStayInsideTheLevelRange) {
    GameMainWindow* w = ShowMain();
    struct Case {
        int level;
        const char *before, *current, *next;
    } cases[] = {{1, "1", "1", "2"}, {2, "1", "2", "3"}, {120, "119", "120", "120"}};
    for (const auto& c : cases) {
        GameData::setLevel(c.level);
        GameData::setWave(2);
        w->UpdateLevel();
        EXPECT_EQ(TextOf(w->labelLevelBefore), c.before) << c.level;
        EXPECT_EQ(TextOf(w->labelLevelCurrent), c.current) << c.level;
        EXPECT_EQ(TextOf(w->labelLevelNext), c.next) << c.level;
        EXPECT_EQ(TextOf(w->labelWave), "2/" + std::to_string(GameData::getLevelMeta()->waveCount));
    }
}

TEST_F(MainScreenFixture, RankNeedsALevelSevenDefender) {
    int opened = 0;
    // Counts the openings in place of the real leaderboard, so a refused click can be told from an
    // accepted one.
    GameMainWindow::hooks().openLeaderBoard = [&] { opened++; };
    GameData::setMaxDefenderId(6);
    GameMainWindow* w = ShowMain();
    EXPECT_EQ(TextOf(w->labelRank), "");
    Click(Find("UIRoot/GameMainWindow/callRank"));
    ASSERT_NE(TipWindow::Instance(), nullptr);
    EXPECT_EQ(TipWindow::msgs().front(), "The leaderboard opens when you own a level 7 defender.");
    EXPECT_EQ(opened, 0);

    GameData::setMaxDefenderId(7);
    w->UpdateRank();
    // The order counts from 0 and the label from 1, so an order of 0 is shown as rank 1.
    EXPECT_EQ(TextOf(w->labelRank), std::to_string(GameData::UserOrder() + 1));
    Click(Find("UIRoot/GameMainWindow/callRank"));
    EXPECT_EQ(opened, 1);
}

TEST_F(MainScreenFixture, FeatureButtonsOpenTheirWindows) {
    // The rank button is among the cases and refuses below level 7, so the best defender has to be
    // at least that.
    GameData::setMaxDefenderId(10);
    ShowMain();
    const struct {
        const char* button;
        const char* window;
    } cases[] = {{"callWheel", "WheelWindow"},
                 {"callQuest", "TaskWindow"},
                 {"callRank", "LeaderBoardWindow"},
                 {"callSetting", "SetWindow"}};
    for (const auto& c : cases) {
        Click(Find(std::string("UIRoot/GameMainWindow/") + c.button));
        Frames(1);
        eng::GameObject* w = Find(std::string("UIRoot/") + c.window);
        ASSERT_NE(w, nullptr) << c.button;
        // Each window is closed and given a frame to go before the next button is clicked, and the
        // main window must still be there after all of them.
        w->GetComponent<UIWindow>()->closewindow();
        Frames(1);
    }
    EXPECT_EQ(eng::EngineLog::ErrorCount(), 0);
    ASSERT_NE(GameMainWindow::Instance(), nullptr);
}

TEST_F(MainScreenFixture, BadgesFollowTheirState) {
    GameData::setWheelNumberOfFree(0);
    GameMainWindow* w = ShowMain();
    EXPECT_FALSE(w->badgeWheel->activeSelf());
    GameData::setWheelNumberOfFree(2);
    w->UpdateWheel();
    EXPECT_TRUE(w->badgeWheel->activeSelf());

    // Two calls with true make two finished quests, and each QuestEvent takes one off. The badge
    // therefore stays on at 2 - 1 = 1 and goes out at 0, which a plain on/off flag would get
    // wrong.
    w->UpdateQuest(true);
    w->UpdateQuest(true);
    GameEvent::Dispatch(GameEvent::EvnetKey::QuestEvent);  // one claimed
    EXPECT_TRUE(w->badgeQuest->activeSelf());
    GameEvent::Dispatch(GameEvent::EvnetKey::QuestEvent);
    EXPECT_FALSE(w->badgeQuest->activeSelf());
}

TEST_F(MainScreenFixture, ShopBadgeWaitsForTheVideoCooldown) {
    // The first best level whose shop row sells a defender for a video.
    int level = 0;
    // Looks for "AD" among the first eight MAX entries of each row and takes the first row that
    // has it. level doubles as the found flag, so 0 after the loops means the table has no such
    // offer and the test cannot go on.
    for (const auto& [id, row] : MetaManager::shopSortMetas()) {
        for (size_t i = 0; i < 8 && i < row.MAX.size() && !level; ++i)
            if (row.MAX[i] == "AD") level = id;
        if (level) break;
    }
    ASSERT_GT(level, 0);
    GameData::setMaxDefenderId(level);
    GameData::setShopAdsTime(10);  // the video offer comes back in 10 s
    GameMainWindow* w = ShowMain();
    EXPECT_FALSE(w->badgeShop->activeSelf());
    // 12 s are past the 10 s wait, and the frame after it lets the window notice the new time.
    wall().Advance(12);
    Frames(1);
    EXPECT_TRUE(w->badgeShop->activeSelf());
}

TEST_F(MainScreenFixture, TripleLootOfferShowsAboveLevelThirtyAndAddsHalfAnHourPerVideo) {
    GameData::setMaxDefenderId(30);
    GameMainWindow* w = ShowMain();
    EXPECT_FALSE(Find("UIRoot/GameMainWindow/ShowLootx3")->activeSelf());
    // The window is closed and shown again so that the offer is decided afresh for level 31, the
    // first one that gets it.
    GameMainWindow::Close();
    Frames(1);

    GameData::setMaxDefenderId(31);
    w = ShowMain();
    eng::GameObject* button = Find("UIRoot/GameMainWindow/ShowLootx3");
    ASSERT_TRUE(button->activeSelf());
    Frames(1);
    EXPECT_EQ(TextOf(w->lootTimesTimer), "+30:00") << "what a tap brings, not a countdown at 0";
    EXPECT_TRUE(eng::Tweens::IsTweening(button));  // the invitation shake

    for (int i = 0; i < 2; ++i) {
        Click(button);
        ASSERT_NE(DialogWindow::Instance(), nullptr);
        DialogWindow::Instance()->callOk();  // no video service: the reward comes at once
    }
    // Videos add up instead of restarting the period: two half hours make 3600 s, so one second
    // later the timer reads 59:59.
    EXPECT_EQ(UserData::getUserLootTimes(), 2 * UserData::lootPeriod);
    // Once the loot bonus runs, the shake must end and leave the button at its normal size, not at
    // whatever scale the tween had reached.
    EXPECT_FALSE(eng::Tweens::IsTweening(button));
    EXPECT_FLOAT_EQ(button->transform().localScale().x, 1);
    wall().Advance(1);
    Frames(1);
    EXPECT_EQ(TextOf(w->lootTimesTimer), "59:59");

    // Run out during play: the offer again.
    wall().Advance(2 * UserData::lootPeriod);
    Frames(1);
    EXPECT_EQ(TextOf(w->lootTimesTimer), "+30:00");
    EXPECT_TRUE(eng::Tweens::IsTweening(button));
}

// The gems are read before the screen is shown, because showing it is what pays the day's gift and
// starts the fly-in.
TEST_F(MainScreenFixture, DailyGemsPlayTheGemFlyInOncePerDay) {
    const int gems = UserData::getUserGem();
    ShowMain();
    EXPECT_EQ(UserData::getUserGem(), gems + UserData::dailyGemReward);
    TitleButtonPanel* bar = TitleButtonPanel::Instance();
    EXPECT_EQ(ActiveCopies(bar->animGem.Get()), 1);
    EXPECT_TRUE(Playing("get_diamond"));
    Frames(90);  // the copy goes once its coins have landed
    EXPECT_EQ(ActiveCopies(bar->animGem.Get()), 0);
}

TEST_F(MainScreenFixture, CoinOfferPaysItsRewardAfterTheVideo) {
    // The reward is half the price of the defender four levels below the best plus the full price
    // of the one five below, neither going under level 1. A best of 10 gives 6 and 5; a best of 5
    // gives 1 and, instead of 0, 1 again.
    struct Case {
        int best, half, whole;
    } cases[] = {{10, 6, 5}, {5, 1, 1}, {1, 1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(TitleButtonPanel::AdCoinReward(c.best),
                  GameData::GetDefenderBuyPrice(c.half) / BigInteger(2) +
                      GameData::GetDefenderBuyPrice(c.whole))
            << c.best;

    GameData::setMaxDefenderId(10);
    GameData::setCoin(BigInteger(0));
    ShowMain();
    BigInteger claimed;
    int times = 0;
    // Stands in for the claim window and records what it is handed, so the amount and the
    // multiplier of 2 can be checked while the coins stay at 0.
    GameMainWindow::hooks().claimCoin = [&](const BigInteger& coin, int adTimes) {
        claimed = coin;
        times = adTimes;
    };
    Click(Find("UIRoot/TitleButtonPanel/bar/coinPlate/btnAdCoin"));
    ASSERT_NE(DialogWindow::Instance(), nullptr);
    DialogWindow::Instance()->callOk();  // no video service: the video's reward comes at once
    EXPECT_EQ(claimed, TitleButtonPanel::AdCoinReward(10));
    EXPECT_EQ(times, 2);
    EXPECT_EQ(GameData::getCoin(), BigInteger(0));  // the claim window pays, not the offer
}
