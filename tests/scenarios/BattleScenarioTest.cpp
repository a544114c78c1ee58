// Whole-game battle runs: the first purchases and merge of a new player, and ten minutes of
// idle play after the tutorial.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "app/Options.h"
#include "support/GameRunFixture.h"

namespace fs = std::filesystem;

namespace {

class Battle : public testutil::GameRunFixture {
  protected:
    nlohmann::json Run(const std::string& script, const std::string& preset = "") {
        return RunScript(script, preset);
    }
};

TEST_F(Battle, TwoQuickBuysThenADragMergeTheFirstDefenders) {
    auto r = Run("3.0 click callBuyDefender\n4.0 click callBuyDefender\n6.0 quit\n");
    EXPECT_EQ(r["noviceGuideId"], 3);
    EXPECT_EQ(r["grid"][0], 1);
    EXPECT_EQ(r["grid"][1], 1);

    r = Run("1.0 quit\n");  // the board survives a restart
    EXPECT_EQ(r["grid"][0], 1);
    EXPECT_EQ(r["grid"][1], 1);

    r = Run("3.0 drag cell:1 cell:0\n5.0 quit\n");
    EXPECT_EQ(r["merges"], 1);
    EXPECT_EQ(r["grid"][0], 2);
    EXPECT_EQ(r["grid"][1], 0);
    EXPECT_EQ(r["maxDefenderId"], 2);
    EXPECT_EQ(r["analytics"]["MaxDefenderId"], 1);
    EXPECT_EQ(r["errorsLogged"], 0);
}

TEST_F(Battle, TenMinutesAfterTheTutorialClearWavesAndWinABoss) {
    std::string script;
    // Merge whatever pairs the automatic defenders bring, every half minute, and take the
    // new defender a merge brings: unanswered, it would hold the boss's result back.
    for (int t = 60; t < 600; t += 30)
        script += std::to_string(t) + " drag cell:1 cell:0\n" + std::to_string(t + 2) +
                  " click ClalmButton\n" + std::to_string(t + 5) + " drag cell:3 cell:2\n" +
                  std::to_string(t + 7) + " click ClalmButton\n";
    script += "600 quit\n";
    auto r = Run(script, R"({"noviceGuideId": -1})");
    EXPECT_GT(r["kills"].get<int>(), 20);
    EXPECT_GT(r["wavesWon"].get<int>(), 3);
    EXPECT_GE(r["level"].get<int>(), 2);
    EXPECT_GE(r["maxLevelId"].get<int>(), 201);
    EXPECT_EQ(r["errorsLogged"], 0);
}

}  // namespace
