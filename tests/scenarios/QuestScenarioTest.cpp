// Whole-game runs of the first-run tutorial played through its holes only, and of the
// daily tasks across a day boundary.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "app/Options.h"
#include "support/GameRunFixture.h"

namespace {

class Quests : public testutil::GameRunFixture {
  protected:
    nlohmann::json Run(const std::string& script, const std::string& preset = "",
                       double laterBy = 0, int width = 450, int height = 800) {
        app::Options o = Base();
        o.windowWidth = width;
        o.windowHeight = height;
        o.startTime = *o.startTime + laterBy;
        o.script = Write("script.txt", script);
        if (!preset.empty()) o.preset = Write("preset.json", preset);
        EXPECT_EQ(app::RunGame(o), 0);
        std::ifstream in(o.report);
        return nlohmann::json::parse(in);
    }
};

}  // namespace

// At the default 450 x 800 window the buy button's centre is at 225, 772 (from the top).
TEST_F(Quests, TouchesOutsideTheTutorialHoleAreSwallowed) {
    auto r =
        Run("4.0 tap 225 400\n"  // the battlefield outside the hole
            "4.5 tap 60 772\n"   // the shop button beside the buy button
            "5.0 quit\n");
    EXPECT_EQ(r["noviceGuideId"], 1);
    const auto& open = r["openWindows"];
    EXPECT_NE(std::find(open.begin(), open.end(), "NoviceGuideWindow"), open.end()) << open;
    EXPECT_EQ(std::find(open.begin(), open.end(), "ShopWindow"), open.end()) << open;
    r = Run("3.0 tap 225 772\n4.0 quit\n");  // inside: the purchase and the next step
    EXPECT_EQ(r["noviceGuideId"], 2);
    EXPECT_EQ(r["grid"][0], 1);
}

// On a wide and a tall window too, the sides and the buttons beside the hole take nothing;
// the buy button in the hole still buys.
TEST_F(Quests, TheTutorialDimSwallowsTouchesOnEveryWindowShape) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{390, 844}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        std::filesystem::remove_all(dir / "data");
        auto r = Run(fmt::format("4.0 tap 12 {}\n"  // the far side, over the backdrop
                                 "4.5 click UIRoot/GameMainWindow/callShop\n"
                                 "5.0 click UIRoot/GameMainWindow/callBuyDefender\n"
                                 "6.0 quit\n",
                                 h / 2),
                     "", 0, w, h);
        EXPECT_EQ(r["noviceGuideId"], 2);
        EXPECT_EQ(r["grid"][0], 1);
        const auto& open = r["openWindows"];
        EXPECT_EQ(std::find(open.begin(), open.end(), "ShopWindow"), open.end()) << open;
    }
}

TEST_F(Quests, ANewPlayerFollowsTheHolesThroughTheWholeTutorial) {
    auto r =
        Run("3.0 tap 225 772\n"         // step 1: buy
            "4.0 tap 225 772\n"         // step 2: buy
            "5.0 drag cell:1 cell:0\n"  // step 3: merge
            "7.5 click ClalmButton\n"   // step 4: claim the new defender, after the second
            "9.0 drag cell:0 cell:3\n"  // step 5: move
            "10.0 tap 225 772\n"        // step 6: buy
            "11.0 tap 225 772\n"        // step 7: buy
            "12.0 quit\n");
    EXPECT_EQ(r["noviceGuideId"], -1);
    EXPECT_EQ(r["openWindows"], nlohmann::json({"GameMainWindow"}));
    EXPECT_EQ(r["maxDefenderId"], 2);
    EXPECT_EQ(r["grid"][3], 2);
    EXPECT_EQ(r["errorsLogged"], 0);
}

// Step 4 waits a second unseen for the new-defender window; taps on the main screen's
// buttons meanwhile open nothing that the next hole would cover.
TEST_F(Quests, TapsDuringTheClaimStepsUnseenSecondOpenNoWindowAndTheTutorialEnds) {
    std::string taps;
    const char* buttons[] = {"callShop", "callWheel",  "callQuest", "callSetting",
                             "callRank", "callFrenzy", "callShop",  "callWheel"};
    for (int i = 0; i < 8; ++i)
        taps += fmt::format("{:.2f} click UIRoot/GameMainWindow/{}\n", 5.1 + 0.1 * i, buttons[i]);
    auto r =
        Run("3.0 tap 225 772\n"
            "4.0 tap 225 772\n"
            "5.0 drag cell:1 cell:0\n" +
            taps + "6.5 screenshot " + (dir / "claim-step.png").string() +
            "\n"
            "7.5 click ClalmButton\n"
            "9.0 drag cell:0 cell:3\n"
            "10.0 tap 225 772\n"
            "11.0 tap 225 772\n"
            "12.0 quit\n");
    EXPECT_EQ(r["noviceGuideId"], -1);
    EXPECT_EQ(r["openWindows"], nlohmann::json({"GameMainWindow"}));
    EXPECT_EQ(r["errorsLogged"], 0);
}

TEST_F(Quests, APresetBestDefenderSetsTheCoinTasksReward) {
    auto r = Run("2.0 quit\n", R"({"noviceGuideId": -1, "maxDefenderId": 40})");
    const std::string high = r["taskRewards"][0];
    EXPECT_GT(high.size(), 10u) << high;  // billions, not the first level's hundred
    EXPECT_EQ(r["taskRewards"][1], high);
    EXPECT_EQ(r["taskRewards"][3], "5");
}

TEST_F(Quests, DailyTaskCountsStartAgainOnANewDay) {
    const std::string preset = R"({"noviceGuideId": -1, "coins": "100000000"})";
    auto r = Run("3.0 quit\n", preset);
    ASSERT_EQ(r["tasks"], nlohmann::json({1, 0, 0, 0}));
    EXPECT_EQ(r["taskRewards"], nlohmann::json({"150", "150", "150", "5"}));
    EXPECT_EQ(r["questBadge"], 1);
    EXPECT_EQ(r["wheelFree"], 3);

    // Five merges of level-1 pairs on a full board, once the preset's new best is taken.
    r =
        Run("2.9 click ClalmButton\n3.3 drag cell:1 cell:0\n4.0 drag cell:4 cell:3\n5.0 drag "
            "cell:7 cell:6\n"
            "6.0 drag cell:10 cell:9\n7.0 drag cell:2 cell:5\n8.0 quit\n",
            R"({"grid": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1], "maxDefenderId": 2})");
    EXPECT_EQ(r["merges"], 5);
    EXPECT_EQ(r["tasks"][1], 5);
    EXPECT_GE(r["achievements"]["1"].get<int>(), 12);  // the board placed back at start
    EXPECT_EQ(r["achievements"]["2"], 5);

    // Past midnight without a restart: the date was taken at start-up.
    r = Run("1.0 advance-clock 90000\n2.0 quit\n");
    EXPECT_EQ(r["tasks"][1], 5);
    // A start on the next day: new counts.
    r = Run("3.0 quit\n", "", 90000);
    EXPECT_EQ(r["tasks"], nlohmann::json({1, 0, 0, 0}));
}
