// Whole-game runs of the idle rewards: the new-defender window in the tutorial, the offline
// window after time away, the drone's visit and the shop.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameApp.h"
#include "app/Options.h"
#include "game/core/BigInteger.h"
#include "support/GameRunFixture.h"

namespace {

class Rewards : public testutil::GameRunFixture {
  protected:
    // A fresh player each run.
    nlohmann::json Run(const std::string& script, int frames, const std::string& preset = "") {
        app::Options o = Base("data" + std::to_string(++m_runs));
        o.script = Write("script.txt", script);
        o.frames = frames;
        if (!preset.empty()) o.preset = Write("preset.json", preset);
        EXPECT_EQ(app::RunGame(o), 0);
        return Report();
    }
    static bool Tappable(const nlohmann::json& r, const std::string& suffix) {
        for (const auto& t : r["pointerTargets"]) {
            const std::string path = t["path"];
            if (path.size() >= suffix.size() &&
                path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
                return true;
        }
        return false;
    }
    int m_runs = 0;
};

}  // namespace

TEST_F(Rewards, TheFirstMergeOpensTheNewDefenderWindowAndItsClaimEndsStepFour) {
    const std::string steps =
        "3.0 click callBuyDefender\n4.0 click callBuyDefender\n"
        "6.0 drag cell:1 cell:0\n";
    // The merge is dragged at 6.0 s, so this run ends about 0.3 s after it and the next about 0.8
    // s after, either side of the half second the window waits. Each run replays all the steps
    // because it starts with a new player.
    auto r = Run(steps, int(6.3 * 60));
    EXPECT_EQ(r["noviceGuideId"], 4);
    EXPECT_FALSE(Open(r, "NewDefenderShowWindow")) << "not before half a second";
    r = Run(steps, int(6.8 * 60));
    EXPECT_TRUE(Open(r, "NewDefenderShowWindow"));
    r = Run(steps + "7.5 click ClalmButton\n8.0 click ClalmButton\n", 10 * 60);
    EXPECT_FALSE(Open(r, "NewDefenderShowWindow"));
    EXPECT_EQ(r["noviceGuideId"], 5);
}

TEST_F(Rewards, ComingBackAfterNinetyMinutesShowsTheOfflineWindow) {
    const std::string away =
        "3.0 click ClalmButton\n7.0 pause\n7.1 advance-clock 5400\n7.2 resume\n";
    auto r = Run(away, 14 * 60, kPlayer);
    ASSERT_TRUE(Open(r, "OfflineWindow"));
    EXPECT_TRUE(Tappable(r, "OfflineWindow/panel/btnClose"));
    const BigInteger before(r["coins"].get<std::string>());
    r = Run(away + "13.0 click btnClose\n", 16 * 60, kPlayer);
    EXPECT_FALSE(Open(r, "OfflineWindow"));
    EXPECT_GT(BigInteger(r["coins"].get<std::string>()), before);
    EXPECT_FALSE(r["offlineTime"].get<std::string>().empty());
}

// A preset (as an import) that brings a new best defender asks for its window while the start
// screen still shows: it waits and opens over the main screen once that is up.
// The tutorial's own new-defender step, which shows at once in play, waits the same way.
TEST_F(Rewards, ANewBestFromAPresetWaitsForTheStartScreenToGo) {
    const std::string atTheClaimStep = R"({"noviceGuideId": 4, "maxDefenderId": 2,
        "grid": [1, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1, -1]})";
    for (const std::string& preset : {std::string(kPlayer), atTheClaimStep}) {
        auto r = Run("", 90, preset);
        EXPECT_EQ(r["openWindows"], nlohmann::json({"PreloadWindow"}));
        EXPECT_EQ(r["queuedWindows"], nlohmann::json({"NewDefenderShowWindow"}));
        r = Run("", int(3.2 * 60), preset);
        EXPECT_FALSE(Open(r, "PreloadWindow"));
        EXPECT_EQ(r["openWindows"].back(), "NewDefenderShowWindow") << preset;
    }
}

// Back after ninety minutes while the new defender is shown: the offline window waits its
// turn and opens once the new defender is taken, never over it.
TEST_F(Rewards, ANinetyMinuteReturnDuringTheNewDefenderWindowShowsOneWindowAtATime) {
    const std::string preset = R"({"coins": "500000", "maxDefenderId": 12, "noviceGuideId": -1,
        "grid": [12, 12, 10, 9, 0, -1, -1, -1, -1, -1, -1, -1]})";
    // The merge once the start's own offline check has closed unseen.
    const std::string steps =
        "9.0 drag cell:1 cell:0\n"
        "11.0 pause\n11.1 advance-clock 5400\n11.2 resume\n";
    auto r = Run(steps, 15 * 60, preset);
    EXPECT_TRUE(Open(r, "NewDefenderShowWindow"));
    EXPECT_FALSE(Open(r, "OfflineWindow"));
    // The gem offer fell due during the absence too: it offers, so it comes after.
    EXPECT_EQ(r["queuedWindows"], nlohmann::json({"OfflineWindow", "AdTipWindow"}));

    r = Run(steps + "15.5 click ClalmButton\n", 22 * 60, preset);
    EXPECT_FALSE(Open(r, "NewDefenderShowWindow"));
    ASSERT_TRUE(Open(r, "OfflineWindow"));
    EXPECT_TRUE(Tappable(r, "OfflineWindow/panel/btnClose"));
    EXPECT_EQ(r["queuedWindows"], nlohmann::json({"AdTipWindow"}));

    r = Run(steps + "15.5 click ClalmButton\n22.0 click btnClose\n", 24 * 60, preset);
    EXPECT_FALSE(Open(r, "OfflineWindow"));
    EXPECT_TRUE(Open(r, "AdTipWindow"));
    EXPECT_TRUE(r["queuedWindows"].empty());
    EXPECT_EQ(r["errorsLogged"], 0);
}

// A quit while the wheel turns: the spin stays used and the next start pays the prize it was
// going to land on, through the claim window, once.
TEST_F(Rewards, AQuitMidSpinKeepsTheSpinUsedAndPaysItsPrizeAtTheNextStart) {
    app::Options o = Base("wheel");
    o.ads = "instant";
    o.adsGiven = true;
    o.preset = Write("preset.json",
                     R"({"noviceGuideId": -1, "gems": 100, "grid": [1,0,0,0,0,0,0,0,0,0,0,0]})");
    o.script =
        Write("spin.txt", "3 click UIRoot/GameMainWindow/callWheel\n4 click btnFree\n7 quit\n");
    ASSERT_EQ(app::RunGame(o), 0);
    auto r = Report();
    EXPECT_EQ(r["wheelFree"], 2);
    EXPECT_FALSE(Open(r, "ClaimWindow")) << "the quit came before the wheel settled";

    app::Options again = Base("wheel");
    again.script = Write("none.txt", "");
    again.frames = 5 * 60;
    ASSERT_EQ(app::RunGame(again), 0);
    r = Report();
    EXPECT_EQ(r["wheelFree"], 2);
    EXPECT_TRUE(Open(r, "ClaimWindow"));
    EXPECT_EQ(r["errorsLogged"], 0);

    // Paid once: a third start owes nothing more.
    ASSERT_EQ(app::RunGame(again), 0);
    r = Report();
    EXPECT_FALSE(Open(r, "ClaimWindow"));
}

// A run that ends while a won boss's result shows: the next start is on the next level and
// pays that reward through the claim window (no video offer), and only once.
TEST_F(Rewards, AQuitWithTheBossResultShownRisesALevelAndPaysItsRewardOnceAtTheNextStart) {
    app::Options o = Base("boss");
    o.preset = Write("preset.json", R"({"coins": "500000", "maxDefenderId": 12,
        "noviceGuideId": -1, "grid": [12, 12, 12, 12, 12, -1, -1, -1, -1, -1, -1, -1]})");
    // Level 1's boss falls at about 37 s; its result counts down 5 s.
    o.script = Write("boss.txt", "3 click ClalmButton\n39.5 quit\n");
    ASSERT_EQ(app::RunGame(o), 0);
    auto r = Report();
    ASSERT_TRUE(Open(r, "GameResultWindow")) << r["openWindows"];
    ASSERT_EQ(r["level"], 1);
    const BigInteger atQuit(r["coins"].get<std::string>());

    app::Options again = Base("boss");
    *again.startTime += 100;
    again.script = Write("claim.txt", "3.5 quit\n");
    ASSERT_EQ(app::RunGame(again), 0);
    r = Report();
    EXPECT_TRUE(Open(r, "ClaimWindow")) << r["openWindows"];
    EXPECT_EQ(r["level"], 2) << "the boss was beaten: the next level";

    // Ended again with the claim shown: its coins were owed with it, so this load pays them,
    // and the boss reward is not offered a second time.
    *again.startTime += 100;
    ASSERT_EQ(app::RunGame(again), 0);
    r = Report();
    EXPECT_FALSE(Open(r, "ClaimWindow"));
    // The boss of level 1 pays 125 x 2.
    EXPECT_GE(BigInteger(r["coins"].get<std::string>()), atQuit + BigInteger(250));
    EXPECT_EQ(r["errorsLogged"], 0);
}

// The main screen opens after the start screen's 2.5 s; the drone follows 30 s later.
TEST_F(Rewards, TheDroneComesAtThirtySecondsAndTheShopOpensFromItsButton) {
    // The drone is due at about 32.5 s, so 34 s of frames must include it and the 31 s run below
    // must end before it.
    auto r = Run("6.0 click ClalmButton\n10.0 click callShop\n", 34 * 60, kPlayer);
    EXPECT_EQ(r["droneShown"], true);
    EXPECT_TRUE(Open(r, "ShopWindow"));
    EXPECT_EQ(r["errorsLogged"], 0);
    r = Run("", 31 * 60, kPlayer);
    EXPECT_EQ(r["droneShown"], false);
}
