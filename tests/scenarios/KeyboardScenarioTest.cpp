// Whole-game runs played from the keyboard, and the comfort settings across a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "app/Options.h"
#include "support/GameRunFixture.h"

namespace {

class Keyboard : public testutil::GameRunFixture {
  protected:
    nlohmann::json Run(const std::string& script, const std::string& preset = "") {
        return RunScript(script, preset);
    }
    static int Defenders(const nlohmann::json& r) {
        int n = 0;
        for (const auto& id : r["grid"]) n += id.get<int>() > 0;
        return n;
    }
};

const char* const kDone = R"({"noviceGuideId":-1,"grid":[0,0,0,0,0,-1,-1,-1,-1,-1,-1,-1]})";

}  // namespace

// Tutorial step 1 points at the buy button: the other keys are swallowed like taps beside the
// hole, and B buys through the hole and moves the tutorial on.
TEST_F(Keyboard, DuringTheTutorialOnlyTheKeyOfTheHoleActs) {
    auto r =
        Run("3.0 key s\n3.2 key w\n3.4 key t\n3.6 key l\n3.8 key F1\n3.9 key ?\n"
            "4.5 quit\n");
    EXPECT_EQ(r["noviceGuideId"], 1);
    EXPECT_EQ(Defenders(r), 0);
    EXPECT_TRUE(Open(r, "NoviceGuideWindow")) << r["openWindows"];
    for (const char* w :
         {"ShopWindow", "WheelWindow", "TaskWindow", "LeaderBoardWindow", "KeysWindow"})
        EXPECT_FALSE(Open(r, w)) << w;

    std::filesystem::remove_all(dir / "data");
    r = Run("3.0 key b\n4.0 key space\n4.5 quit\n");
    EXPECT_EQ(r["noviceGuideId"], 3);  // steps 1 and 2 are both a purchase
    EXPECT_EQ(Defenders(r), 2);
    EXPECT_EQ(r["errorsLogged"], 0);
}

// With the tutorial done, B and Space buy; S opens the shop, and while it covers the screen
// B reaches nothing.
TEST_F(Keyboard, KeysPressTheMainScreenButtonsAsTapsDo) {
    auto r = Run("4.0 key b\n4.5 key Space\n5.0 quit\n", kDone);
    EXPECT_EQ(Defenders(r), 2);
    std::filesystem::remove_all(dir / "data");
    r = Run("4.0 key S\n5.0 key b\n5.5 quit\n", kDone);
    EXPECT_TRUE(Open(r, "ShopWindow")) << r["openWindows"];
    EXPECT_EQ(Defenders(r), 0);  // the covered button took no key
    std::filesystem::remove_all(dir / "data");
    // F1 shows the keys; Escape (the back key) closes them, and so does F1 again.
    r = Run("4.0 key F1\n5.0 quit\n", kDone);
    EXPECT_TRUE(Open(r, "KeysWindow")) << r["openWindows"];
    for (const char* close : {"Escape", "F1"}) {
        r = Run(std::string("4.0 key F1\n4.5 key ") + close + "\n5.5 quit\n", kDone);
        EXPECT_FALSE(Open(r, "KeysWindow")) << close << r["openWindows"];
    }
    EXPECT_EQ(r["errorsLogged"], 0);
}

// The five settings are in the report, and what the settings window changed is there after a
// restart.
TEST_F(Keyboard, SettingsChangedInTheWindowSurviveARestart) {
    auto r = Run("4.0 quit\n", kDone);
    EXPECT_EQ(r["settings"], nlohmann::json::parse(R"({"textScale":100,"reducedMotion":false,
        "colorblind":false,"language":"en","notation":"letters"})"));
    Run("4.0 click UIRoot/GameMainWindow/callSetting\n"
        "5.0 click UIRoot/SetWindow/panel/btnTextScale150\n"
        "5.2 click UIRoot/SetWindow/panel/ReducedClose\n"
        "5.4 click UIRoot/SetWindow/panel/ColorblindClose\n"
        "5.6 click UIRoot/SetWindow/panel/btnNotationEngineering\n"
        "5.8 click UIRoot/SetWindow/panel/btnLanguage\n"
        "6.2 click UIRoot/SetWindow/languagePanel/panel/lang_de\n"
        "6.6 quit\n",
        kDone);
    r = Run("4.0 quit\n");
    EXPECT_EQ(r["settings"], nlohmann::json::parse(R"({"textScale":150,"reducedMotion":true,
        "colorblind":true,"language":"de","notation":"engineering"})"));
    EXPECT_EQ(r["language"], "de");
    EXPECT_EQ(r["errorsLogged"], 0);
}
