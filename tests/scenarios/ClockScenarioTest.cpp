// Whole-game runs with a clock that moves back and forth, between runs and within them: no
// clock trick pays, and quitting loses nothing earned or paid for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameApp.h"
#include "app/Options.h"
#include "game/core/BigInteger.h"
#include "support/GameRunFixture.h"

namespace fs = std::filesystem;

namespace {

class Clock : public testutil::GameRunFixture {
  protected:
    // A run of the save `data` starting `laterBy` seconds after the fixture's start.
    nlohmann::json Run(const std::string& data, double laterBy, const std::string& script,
                       const std::string& preset = "", const std::string& ads = "") {
        app::Options o = Base(data);
        o.startTime = *o.startTime + laterBy;
        o.script = Write("script.txt", script);
        if (!preset.empty()) o.preset = Write("preset.json", preset);
        if (!ads.empty()) {
            o.ads = ads;
            o.adsGiven = true;
        }
        EXPECT_EQ(app::RunGame(o), 0);
        return Report();
    }
    static BigInteger Coins(const nlohmann::json& r) {
        return BigInteger(r["coins"].get<std::string>());
    }
    void CopySave(const std::string& from, const std::string& to) {
        fs::copy(dir / from, dir / to, fs::copy_options::recursive);
    }
};

}  // namespace

TEST_F(Clock, AStartOnTheDayBeforeAndThenTodayAgainGivesNothingTwice) {
    // Today: the three video spins used, and the task of the day's first start claimed.
    const std::string spins =
        "3 click UIRoot/GameMainWindow/callWheel\n"
        "4 click btnFree\n12 click ClaimButton\n"
        "14 click btnFree\n22 click ClaimButton\n"
        "24 click btnFree\n32 click ClaimButton\n"
        "34 quit\n";
    const std::string preset =
        R"({"noviceGuideId": -1, "grid": [1, 1, 0, 0, 0, -1, -1, -1, -1, -1, -1, -1]})";
    auto r = Run("data", 0, spins, preset, "instant");
    ASSERT_EQ(r["wheelFree"], 0);
    const std::string claim =
        "3 click UIRoot/GameMainWindow/callQuest\n4 click RewardImage\n6 quit\n";
    r = Run("data", 40, claim, "", "instant");
    ASSERT_TRUE(Open(r, "ClaimWindow")) << "today's start task is paid";
    const auto today = r["tasks"];
    const int gems = r["gems"];

    for (double laterBy : {-86400.0, 60.0}) {
        SCOPED_TRACE(laterBy);
        r = Run("data", laterBy, claim, "", "instant");
        EXPECT_EQ(r["wheelFree"], 0);
        EXPECT_FALSE(Open(r, "ClaimWindow")) << "nothing left to claim today";
        EXPECT_EQ(r["tasks"][3], today[3]) << "the same day's counts";
        EXPECT_EQ(r["gems"], gems) << "no second daily gift";
        EXPECT_EQ(r["errorsLogged"], 0);
    }
    // The real next day brings all of it back, once.
    r = Run("data", 86400, "3 quit\n");
    EXPECT_EQ(r["wheelFree"], 3);
    EXPECT_EQ(r["tasks"], nlohmann::json({1, 0, 0, 0}));
    EXPECT_EQ(r["gems"], gems + 20);
}

TEST_F(Clock, TenJumpsForwardAndBackPayAtMostOneGemOfferMore) {
    // The preset's best level brings the new-defender window first: taken, so the offers
    // are not waiting behind it.
    std::string plain = "4 click ClalmButton\n", jumps = plain;
    for (int i = 0; i < 10; ++i) {
        const int t = 5 + 5 * i;
        const std::string take = std::to_string(t + 1.5) + " click callAd\n" +
                                 std::to_string(t + 3) + " click ClaimButton\n";
        plain += take;
        jumps += std::to_string(t) + " advance-clock 300\n" + take + std::to_string(t + 4.5) +
                 " advance-clock -300\n";
    }
    const int without = Run("plain", 0, plain + "60 quit\n", kPlayer, "instant")["gems"];
    const auto r = Run("jumps", 0, jumps + "60 quit\n", kPlayer, "instant");
    EXPECT_GT(r["gems"].get<int>(), without) << "the first jump is real time: one offer";
    EXPECT_LE(r["gems"].get<int>(), without + 6);
    EXPECT_EQ(r["errorsLogged"], 0);
}

TEST_F(Clock, TripleLootSetBackADayLastsNoLongerThanItsPeriod) {
    const std::string preset = R"({"noviceGuideId": -1, "lootSeconds": 1800})";
    auto r = Run("data", 0, "5 advance-clock -86400\n10 quit\n", preset);
    // Ten seconds of play, counted in whole seconds from the start's fraction.
    EXPECT_GT(r["lootSeconds"].get<int>(), 1780);
    EXPECT_LE(r["lootSeconds"].get<int>(), 1791);
    const int left = r["lootSeconds"];
    // A start on the day before goes on from there.
    r = Run("data", -86400, "5 quit\n");
    EXPECT_LE(r["lootSeconds"].get<int>(), left - 5);
    EXPECT_GT(r["lootSeconds"].get<int>(), left - 10);
}

TEST_F(Clock, AQuitBeforeCollectingLeavesTheWholeAbsenceForTheNextStart) {
    Run("data", 0, "5 quit\n", kPlayer);
    // Back after two hours, gone again 4 s later while the window still waits.
    Run("data", 7200, "4 quit\n");
    CopySave("data", "same");
    // Back a minute later: the window offers the two hours (and the minute).
    const std::string collect = "9 click btnClose\n11 quit\n";
    const BigInteger paid =
        Coins(Run("data", 7260, collect)) - Coins(Run("same", 7260, "11 quit\n"));

    // The same two hours, collected in one go.
    Run("once", 0, "5 quit\n", kPlayer);
    CopySave("once", "once-same");
    const BigInteger whole =
        Coins(Run("once", 7200, collect)) - Coins(Run("once-same", 7200, "11 quit\n"));
    EXPECT_GT(whole, BigInteger(0));
    EXPECT_GE(paid, whole);
    EXPECT_LE(paid, whole * 105 / 100) << "no more than the longer absence pays";
}

TEST_F(Clock, ASecondAbsenceWithTheOfflineWindowOpenIsAdded) {
    Run("data", 0, "5 quit\n", kPlayer);
    CopySave("data", "same");
    // Back after two hours, the window shows; left with it on screen for eight hours.
    const std::string away = "9 pause\n9.1 advance-clock 28800\n9.2 resume\n";
    const std::string collect = "11 click btnClose\n13 quit\n";
    const BigInteger both =
        Coins(Run("data", 7200, away + collect)) - Coins(Run("same", 7200, away + "13 quit\n"));
    Run("one", 0, "5 quit\n", kPlayer);
    CopySave("one", "one-same");
    const BigInteger first =
        Coins(Run("one", 7200, collect)) - Coins(Run("one-same", 7200, "13 quit\n"));
    EXPECT_GT(both, first * 3 / 2) << "the eight hours count";
}

TEST_F(Clock, FrenzyBoughtWithGemsOutlivesAQuit) {
    const std::string preset = R"({"noviceGuideId": -1, "gems": 100})";
    auto r =
        Run("data", 0,
            "3 click UIRoot/GameMainWindow/callFrenzy\n4 click btnDiamnodFrenzy\n6 quit\n", preset);
    const float left = r["frenzySeconds"];
    EXPECT_GT(left, 25.f);
    EXPECT_LT(r["gems"].get<int>(), 100 + 20);
    r = Run("data", 60, "1 quit\n");
    EXPECT_NEAR(r["frenzySeconds"].get<float>(), left - 1, 0.1);
}

TEST_F(Clock, KillCoinsLandOnTimeWhateverTheClockDoes) {
    std::string plain = "40 quit\n", jumps;
    for (int i = 1; i <= 40; ++i) jumps += std::to_string(i) + " advance-clock -60\n";
    const auto a = Run("plain", 0, plain, kPlayer);
    const auto b = Run("jumps", 0, jumps + plain, kPlayer);
    ASSERT_GT(a["kills"].get<int>(), 10);
    EXPECT_EQ(b["kills"], a["kills"]);
    EXPECT_EQ(b["coins"], a["coins"]);
}
