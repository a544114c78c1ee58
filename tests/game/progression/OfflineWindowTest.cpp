#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProgressionFixture.h"
#include "engine/ui/Text.h"
#include "game/core/TutorialStep.h"
#include "game/progression/NewDefenderShowWindow.h"
#include "game/progression/OfflineWindow.h"
#include "game/progression/ShopWindow.h"
#include "game/state/CodePlayerPrefs.h"
#include "game/tables/FMeta.h"
#include "game/tables/MetaManager.h"

using namespace progressiontest;

namespace {

struct OfflineWindowTest : ProgressionFixture {
    void SettleNewDefender() {
        wall().Advance(1);
        Frames(1);
        if (NewDefenderShowWindow* w = NewDefenderShowWindow::Instance()) w->closewindow();
        Frames(1);
    }
    void SetUp() override {
        ProgressionFixture::SetUp();
        GameData::setMaxDefenderId(12);
        for (int cell = 0; cell < GameConstance::gridCount; ++cell)
            GameData::setGridDefenderId(cell, cell < 5 ? 0 : -1);
        // The best level just set opens the new-defender window: answered, so it holds no
        // offline window back.
        SettleNewDefender();
    }
    // Coin units a minute of the hour's weight 1 pay: the dearest defender near the
    // recommended one, over 3000.
    static BigInteger Unit() {
        const int end = std::max(1, GameData::T(GetDefenderType::Offline));
        BigInteger best;
        for (int id = std::max(1, end - 10); id <= end; ++id)
            best = std::max(best, ShopWindow::GetDefenderBuyPrice(id));
        return std::max(BigInteger(1), best / 3000);
    }
    // Leaves for `seconds` and comes back: the window as it decides after its wait.
    OfflineWindow* Return(double seconds) {
        GameData::setOfflineTime();
        wall().Advance(seconds);
        OfflineWindow* w = OfflineWindow::Show();
        Frames(int(OfflineWindow::kVideoWait * 60) + 5);
        return w;
    }
    static bool Visible(OfflineWindow* w) {
        return OfflineWindow::Instance() == w && w->transform().localScale().x == 1;
    }
};

}  // namespace

TEST_F(OfflineWindowTest, HoursWeighDownAndLowerDefendersShareLess) {
    GameData::setGridDefenderId(0, 12);
    const BigInteger unit = Unit();
    struct Case {
        float minutes;
        long long units;  // base in units
    };
    const Case cases[] = {
        {90, 50 * 60 + 30 * 30},   // hour 0 whole, half of hour 1
        {60, 50 * 60},             // hour 1 pays nothing yet
        {600, 60 * 135 + 2 * 60},  // eight weighted hours, then 60 a hour
        {0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OfflineWindow::SumEarning(c.minutes), unit * BigInteger(c.units)) << c.minutes;
    // One level below the best: a share of 10000 / 20999.
    GameData::setGridDefenderId(0, 11);
    EXPECT_EQ(OfflineWindow::SumEarning(90), unit * BigInteger(3900) * 10000 / 20999);
    // Far below: 2.1^119 x 10000 is past 32 bits, so the divisor saturates there instead of
    // wrapping to a negative share.
    GameData::setMaxDefenderId(120);
    GameData::setGridDefenderId(0, 1);
    EXPECT_EQ(OfflineWindow::SumEarning(90),
              Unit() * BigInteger(3900) * 10000 / BigInteger(int64_t(2147483647)));
    EXPECT_GT(OfflineWindow::SumEarning(90), BigInteger(0));
    // An empty grid earns nothing.
    GameData::setGridDefenderId(0, 0);
    EXPECT_EQ(OfflineWindow::SumEarning(6000), BigInteger(0));
}

// One second decides: 599 s away leaves the window unseen, 600 s shows it with the pay for 10
// minutes.
TEST_F(OfflineWindowTest, TenMinutesAwayIsTheThreshold) {
    GameData::setGridDefenderId(0, 12);
    OfflineWindow* w = Return(9 * 60 + 59);
    EXPECT_FALSE(Visible(w));
    // 70 frames are a little over the second after which an unseen window closes, which also
    // clears the way for the next Show.
    Frames(70);
    EXPECT_EQ(OfflineWindow::Instance(), nullptr) << "closes unseen after 1 s";

    w = Return(10 * 60);
    ASSERT_TRUE(Visible(w));
    // The window offers 120 % of the plain sum, and the multiplication comes first so that the
    // division cuts as little as possible.
    const BigInteger expected = OfflineWindow::SumEarning(10) * 120 / 100;
    EXPECT_EQ(w->Earnings, expected);
    EXPECT_EQ(w->moneyText->text, StringTools::BigintToFormatString(expected));
}

TEST_F(OfflineWindowTest, NothingShowsWithAnEmptyGridOrDuringTheTutorial) {
    EXPECT_FALSE(Visible(Return(3600)));
    Frames(70);
    GameData::setGridDefenderId(0, 12);
    GameData::setNoviceGuideID(TutorialStep::BuySecond);
    EXPECT_FALSE(Visible(Return(3600)));
}

// The absence is taken when Show is called. Were it read after the wait, the second stamp would
// reduce the 60 minutes to a few seconds.
TEST_F(OfflineWindowTest, TheStampWrittenDuringTheWaitDoesNotShortenTheTime) {
    GameData::setGridDefenderId(0, 12);
    GameData::setOfflineTime();
    wall().Advance(3600);
    OfflineWindow* w = OfflineWindow::Show();
    GameData::setOfflineTime();  // the defender timer, while the window waits
    Frames(int(OfflineWindow::kVideoWait * 60) + 5);
    ASSERT_TRUE(Visible(w));
    EXPECT_EQ(w->Earnings, OfflineWindow::SumEarning(60) * 120 / 100);
}

// The first tap decides the payout: 1 for closing, 2 for the video, 3 for gems. The second tap
// falls before the coins land and must add nothing, even when it is on a different button.
TEST_F(OfflineWindowTest, EachWayCollectsOnceAndOnlyOnce) {
    GameData::setGridDefenderId(0, 12);
    struct Case {
        const char* first;
        const char* second;
        int times;
    };
    const Case cases[] = {{"btnClose", "btnClose", 1},
                          {"btnFree", "btnClose", 2},
                          {"btnDim", "btnFree", 3},
                          {"btnClose", "btnDim", 1}};
    for (const Case& c : cases) {
        // Exactly the price of the gem button, so paying with gems leaves 0 and the other ways
        // leave 5.
        UserData::setUserGem(5);
        OfflineWindow* w = Return(7200);
        ASSERT_TRUE(Visible(w)) << c.first;
        const BigInteger amount = w->Earnings;
        const BigInteger coins = GameData::getCoin();
        auto tap = [&](const char* name) {
            eng::GameObject* b = name == std::string("btnClose")  ? w->btnClose.Get()
                                 : name == std::string("btnFree") ? w->btnFree.Get()
                                                                  : w->btnDim.Get();
            Click(b);
            // The reward is sent just when the tap really started a video; after btnDim, the tap
            // on btnFree must not leave one pending.
            if (name == std::string("btnFree") && ads->shows.size() && ADWrap::HasPendingReward())
                FinishVideo();
        };
        tap(c.first);
        tap(c.second);
        EXPECT_EQ(GameData::getCoin(), coins) << "paid before the fly-in";
        Settle();
        EXPECT_EQ(GameData::getCoin() - coins, amount * BigInteger(c.times)) << c.first;
        EXPECT_EQ(UserData::getUserGem(), c.times == 3 ? 0 : 5) << c.first;
        EXPECT_EQ(OfflineWindow::Instance(), nullptr);
    }
}

TEST_F(OfflineWindowTest, AClockSetBackAndForwardAgainCountsNoTimeAway) {
    GameData::setGridDefenderId(0, 12);
    GameData::setOfflineTime();
    const std::string stamp = GameData::getOfflineTimeText();
    wall().Advance(-7200);
    GameData::setOfflineTime();
    EXPECT_EQ(GameData::getOfflineTimeText(), stamp);
    EXPECT_EQ(GameData::GetOfflineTimeToInt(TimeType::Second), 0);
    // Back where it was: the two hours were never away.
    wall().Advance(7200);
    EXPECT_LE(GameData::GetOfflineTimeToInt(TimeType::Second), 1);
    OfflineWindow* w = OfflineWindow::Show();
    Frames(int(OfflineWindow::kVideoWait * 60) + 5);
    EXPECT_FALSE(Visible(w));
    Frames(70);
    // Time past the latest moment seen is time away.
    EXPECT_TRUE(Visible(Return(3600)));
}

// The text is the smallest signed 64-bit number. The seconds since then exceed an int, so they
// must stop at 2147483647 instead of wrapping to a negative absence that would pay nothing.
TEST_F(OfflineWindowTest, AStampFromYearOneSaturatesAndPaysAPositiveAmount) {
    GameData::setGridDefenderId(0, 12);
    CodePlayerPrefs::SetString(GameData::OfflineTime, "-9223372036854775808");  // tick 0, local
    // Init reads the saved text again, so it has to follow the write.
    GameData::Init();
    EXPECT_EQ(GameData::GetOfflineTimeToInt(TimeType::Second), 2147483647);
    OfflineWindow* w = OfflineWindow::Show();
    Frames(int(OfflineWindow::kVideoWait * 60) + 5);
    ASSERT_TRUE(Visible(w));
    EXPECT_GT(w->Earnings, BigInteger(0));
    EXPECT_FALSE(w->moneyText->text.empty());
}

// Unreadable text is logged and treated as a stamp of about now; the limit of 5 s leaves room for
// time passing in the test.
TEST_F(OfflineWindowTest, AStampThatIsNoNumberCountsAsNoTimeAway) {
    GameData::setGridDefenderId(0, 12);
    CodePlayerPrefs::SetString(GameData::OfflineTime, "yesterday");
    GameData::Init();
    EXPECT_TRUE(LogMentions("not a time stamp"));
    EXPECT_LT(GameData::GetOfflineTimeToInt(TimeType::Second), 5);
}

TEST_F(OfflineWindowTest, ComingBackWhileTheWindowStillWaitsCountsThatAbsence) {
    GameData::setGridDefenderId(0, 12);
    ads->available = false;  // the window waits its full 5 s
    GameData::setOfflineTime();
    OfflineWindow* w = OfflineWindow::Show();  // the main screen opens: nothing due yet
    Frames(60);
    GameData::setOfflineTime();  // paused
    wall().Advance(5400);
    // The second Show returns the waiting window but makes it count the new absence: 5400 s, so 90
    // minutes are paid.
    EXPECT_EQ(OfflineWindow::Show(), w);  // resumed
    Frames(int(OfflineWindow::kVideoWait * 60) + 5);
    ASSERT_TRUE(Visible(w));
    EXPECT_EQ(w->Earnings, OfflineWindow::SumEarning(90) * 120 / 100);
}

namespace {

// The shipped defenders with every price set to 300000, so the dearest one near the
// recommended level is P = 300000 and a unit is 100 coins.
struct OfflineWorkedExampleTest : OfflineWindowTest {
    // Rewrites the defender table in memory, leaving comment and header lines as they are, and
    // loads it in place of the shipped one.
    void SetUp() override {
        OfflineWindowTest::SetUp();
        std::ifstream in(std::string(RAMPARTS_SOURCE_ASSETS) + "/tables/defender.csv");
        std::string line, plain;
        while (std::getline(in, line)) {
            if (!line.empty() && line[0] != '#' && line[0] != '@') {
                std::vector<std::string> cells;
                std::stringstream row(line);
                for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
                cells.at(5) = "300000";  // @id,cd,power,skill,offline,price,...
                line.clear();
                for (size_t i = 0; i < cells.size(); ++i) line += (i ? "," : "") + cells[i];
            }
            plain += line + "\n";
        }
        // The source must be replaced before Init, which builds the tables the price lookups use.
        DefenderMeta::Context().FileSource = FMeta::ParseCsv(plain, "defender");
        MetaManager::Init();
    }
};

}  // namespace

// At level 11, 390000 × 10000 / 20999 is cut to 185723, and 120 % of that, 222867.6, is cut to
// 222867. Both roundings go down, in this order.
TEST_F(OfflineWorkedExampleTest, NinetyMinutesWithOneDefenderPaysTheExactAmounts) {
    ASSERT_EQ(Unit(), BigInteger(100));
    struct Case {
        int level;
        long long sum, shown;
    };
    // 100 × 50 × 60 + 100 × trunc(50 × 30 × 60 / 100) = 390000, shown at 120 %; one level
    // below the best, 390000 × 10000 / 20999.
    const Case cases[] = {{12, 390000, 468000}, {11, 185723, 222867}};
    for (const Case& c : cases) {
        GameData::setGridDefenderId(0, c.level);
        const BigInteger sum = OfflineWindow::SumEarning(90);
        EXPECT_EQ(sum, BigInteger(c.sum)) << c.level;
        EXPECT_EQ(sum * 120 / 100, BigInteger(c.shown)) << c.level;
    }
    // The window shows the same figure after 90 minutes away.
    GameData::setGridDefenderId(0, 12);
    OfflineWindow* w = Return(90 * 60);
    ASSERT_TRUE(Visible(w));
    EXPECT_EQ(w->Earnings, BigInteger(468000));
}

TEST_F(OfflineWindowTest, AVideoClosedBeforeItsRewardLeavesTheWindowAndItsAmount) {
    GameData::setGridDefenderId(0, 12);
    OfflineWindow* w = Return(7200);
    ASSERT_TRUE(Visible(w));
    const BigInteger amount = w->Earnings;
    const BigInteger coins = GameData::getCoin();
    Click(w->btnFree.Get());
    ASSERT_FALSE(ads->shows.empty());
    ads->Send(eng::AdService::NoticeKind::Closed);  // closed early: no reward
    Settle();
    EXPECT_TRUE(Visible(w)) << "still open, to collect another way";
    EXPECT_EQ(w->Earnings, amount);
    EXPECT_EQ(GameData::getCoin(), coins);
    Click(w->btnClose.Get());
    Settle();
    EXPECT_EQ(GameData::getCoin(), coins + amount);
    EXPECT_EQ(OfflineWindow::Instance(), nullptr);
}

TEST_F(OfflineWindowTest, AbsencesOwedAndNotCollectedAreOfferedUntilCollected) {
    GameData::setGridDefenderId(0, 12);
    auto amount = [](int seconds) {
        return OfflineWindow::SumEarning(float(seconds / 60)) * 120 / 100;
    };
    // Two hours away: owed from the moment the window is asked for, before its wait ends.
    GameData::setOfflineTime();
    wall().Advance(7200);
    OfflineWindow* w = OfflineWindow::Show();
    EXPECT_EQ(GameData::getOfflineOwed(), 7200);
    Frames(int(OfflineWindow::kVideoWait * 60) + 5);
    ASSERT_TRUE(Visible(w));
    EXPECT_EQ(w->Earnings, amount(7200));

    // Left with the window on screen, back eight hours later: the same window offers both.
    GameData::setOfflineTime();  // paused
    wall().Advance(8 * 3600);
    EXPECT_EQ(OfflineWindow::Show(), w);
    EXPECT_EQ(GameData::getOfflineOwed(), 7200 + 8 * 3600);
    EXPECT_EQ(w->Earnings, amount(7200 + 8 * 3600));
    EXPECT_EQ(w->moneyText->text, StringTools::BigintToFormatString(w->Earnings));

    // Collected: nothing is owed any more, and the next return counts only its own absence.
    const BigInteger coins = GameData::getCoin(), paid = w->Earnings;
    Click(w->btnClose.Get());
    EXPECT_EQ(GameData::getOfflineOwed(), 0);
    // Back once more while the collected window still closes: offered by the next one.
    GameData::setOfflineTime();
    wall().Advance(3600);
    OfflineWindow::Show();
    Settle();
    EXPECT_EQ(GameData::getCoin(), coins + paid);
    EXPECT_EQ(GameData::getOfflineOwed(), 3600);
    w = OfflineWindow::Show();
    Frames(int(OfflineWindow::kVideoWait * 60) + 5);
    ASSERT_TRUE(Visible(w));
    EXPECT_EQ(w->awaySeconds, GameData::getOfflineOwed());
    EXPECT_GE(w->Earnings, amount(3600));
    EXPECT_LE(w->Earnings, amount(3660));
}

TEST_F(OfflineWindowTest, AnAbsenceThatPaysNothingIsNotOwed) {
    // An empty grid, then the tutorial: the window closes unseen and forgets the hours.
    for (bool tutorial : {false, true}) {
        if (tutorial) {
            GameData::setGridDefenderId(0, 12);
            GameData::setNoviceGuideID(2);
        }
        GameData::setOfflineTime();
        wall().Advance(7200);
        OfflineWindow* w = OfflineWindow::Show();
        EXPECT_EQ(GameData::getOfflineOwed(), 7200) << tutorial;
        Frames(int(OfflineWindow::kVideoWait * 60) + 5);
        EXPECT_FALSE(Visible(w));
        EXPECT_EQ(GameData::getOfflineOwed(), 0) << tutorial;
        Frames(70);
    }
}

// Unseen while it waits for a video, the window lets a tap open the shop (or a reward of the
// player's own): it does not show under it, but once that is gone, on top.
TEST_F(OfflineWindowTest, AWindowOpenedDuringTheUnseenWaitIsNotCoveredTheAmountShowsAfter) {
    ads->available = false;
    GameData::setGridDefenderId(0, 12);
    GameData::setOfflineTime();
    wall().Advance(2 * 3600);
    OfflineWindow* w = OfflineWindow::Show();
    Frames(30);
    ASSERT_FALSE(Visible(w));
    ShopWindow::Show();
    Frames(int(OfflineWindow::kVideoWait * 60) + 60);
    EXPECT_EQ(OfflineWindow::Instance(), w) << "still due, still waiting";
    EXPECT_FALSE(Visible(w)) << "not under the shop";
    ShopWindow::Close();
    Frames(2);
    ASSERT_TRUE(Visible(w));

    // Nothing due: it closes unseen all the same, the shop open or not.
    w->GetEarned();
    Settle();
    ASSERT_EQ(OfflineWindow::Instance(), nullptr);
    wall().Advance(60);
    w = OfflineWindow::Show();
    ShopWindow::Show();
    Frames(int(OfflineWindow::kVideoWait * 60) + 2 * 60);
    EXPECT_EQ(OfflineWindow::Instance(), nullptr);
}
