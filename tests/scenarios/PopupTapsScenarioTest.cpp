// Whole-game runs: while a pop-up that came by itself is up, a tap on any button of the main
// screen under it (or its key) opens nothing and buys nothing.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/Options.h"
#include "support/GameRunFixture.h"

namespace {

struct PopupCase {
    const char* popup;   // the window that must be up
    const char* preset;  // progress to start from
    const char* script;  // what brings it up
    double at;           // when it is up
    const char* ads = "none";
};

void PrintTo(const PopupCase& c, std::ostream* os) {
    *os << c.popup;
}

constexpr const char* kPlayer =
    R"({"coins": "500000", "maxDefenderId": 12, "noviceGuideId": -1,
        "grid": [12, 11, 10, 9, 0, -1, -1, -1, -1, -1, -1, -1]})";
// Strong enough to beat level 1's boss at about 37 s; its result shows 5 s, the rating
// prompt follows.
constexpr const char* kBossBeater =
    R"({"coins": "500000", "maxDefenderId": 12, "noviceGuideId": -1,
        "grid": [12, 12, 12, 12, 12, -1, -1, -1, -1, -1, -1, -1]})";
// No defender at level 60: every wave is lost, so no boss result or rating prompt comes in
// the way of the gem offer.
constexpr const char* kNoDefenders =
    R"({"coins": "500000", "noviceGuideId": -1, "level": 60,
        "grid": [0, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1, -1]})";

const PopupCase kCases[] = {
    {"NewDefenderShowWindow", kPlayer, "", 3.5},
    {"OfflineWindow", kPlayer, "3 click ClalmButton\n7 pause\n7.1 advance-clock 5400\n7.2 resume\n",
     13},
    {"ClaimWindow", kPlayer, "3 click ClalmButton\n9 click btnAdCoin\n9.5 click btnOk\n", 10.5,
     "instant"},
    {"GameResultWindow", kBossBeater, "3 click ClalmButton\n", 38.3},
    {"GameRateWindow", kBossBeater, "3 click ClalmButton\n", 44},
    {"AdTipWindow", kNoDefenders, "", 306},
};

class PopupTaps : public testutil::GameRunFixture, public ::testing::WithParamInterface<PopupCase> {
  protected:
    nlohmann::json Run(const std::string& script) {
        app::Options o = Base("data" + std::to_string(++m_runs));
        o.preset = Write("preset.json", GetParam().preset);
        o.script = Write("script.txt", script);
        o.ads = GetParam().ads;
        o.adsGiven = true;
        EXPECT_EQ(app::RunGame(o), 0);
        return Report();
    }
    static bool Inside(const nlohmann::json& t, int x, int y) {
        const int tx = t["x"], ty = t["y"], w = t["w"], h = t["h"];
        return x >= tx && x < tx + w && y >= ty && y < ty + h;
    }
    int m_runs = 0;
};

TEST_P(PopupTaps, NoMainScreenButtonOrKeyActsUnderIt) {
    const PopupCase& c = GetParam();
    const auto quitAt = [](double t) { return fmt::format("{} quit\n", t); };
    const auto before = Run(c.script + quitAt(c.at));
    ASSERT_TRUE(Open(before, c.popup)) << before["openWindows"];

    // The centre of every main-screen button, unless the pop-up's own panel or buttons are
    // there (its full-screen shade is what must take the tap).
    const std::string popupPath = std::string("UIRoot/") + c.popup + "/";
    std::vector<nlohmann::json> own;
    for (const auto& t : before["pointerTargets"])
        if (t["path"].get<std::string>().rfind(popupPath, 0) == 0 && t["w"] < 450) own.push_back(t);
    std::string taps;
    double at = c.at;
    int tapped = 0;
    for (const auto& t : before["pointerTargets"]) {
        const std::string path = t["path"];
        if (path.rfind("UIRoot/GameMainWindow/", 0) != 0 &&
            path.rfind("UIRoot/TitleButtonPanel/", 0) != 0)
            continue;
        const int x = t["x"].get<int>() + t["w"].get<int>() / 2;
        const int y = t["y"].get<int>() + t["h"].get<int>() / 2;
        bool covered = false;
        for (const auto& o : own) covered = covered || Inside(o, x, y);
        if (covered) continue;
        taps += fmt::format("{} tap {} {}\n", at += 0.05, x, y);
        ++tapped;
    }
    for (const char* key : {"s", "w", "t", "l", "b", "space", "F1"})
        taps += fmt::format("{} key {}\n", at += 0.05, key);
    EXPECT_GE(tapped, 6) << "most buttons lie beside the pop-up's panel";

    // Against the same run left alone: the same windows, board and purse.
    const auto alone = Run(c.script + quitAt(at + 0.3));
    const auto after = Run(c.script + taps + quitAt(at + 0.3));
    EXPECT_TRUE(Open(after, c.popup)) << after["openWindows"];
    EXPECT_EQ(after["openWindows"], alone["openWindows"]);
    EXPECT_EQ(after["queuedWindows"], alone["queuedWindows"]);
    EXPECT_EQ(after["grid"], alone["grid"]) << "nothing bought";
    EXPECT_EQ(after["coins"], alone["coins"]);
    EXPECT_EQ(after["errorsLogged"], 0);
}

using UnseenOffline = testutil::GameRunFixture;

// Unseen while it waits for a video, the offline window lets a tap through to the shop; the
// earnings then wait for the shop to close instead of showing under it.
TEST_F(UnseenOffline, AShopOpenedDuringTheWaitIsClosedBeforeTheEarningsShow) {
    // The first target whose path ends in `tail`, or null.
    const auto target = [](const nlohmann::json& r, const std::string& tail) {
        for (const auto& t : r["pointerTargets"]) {
            const std::string path = t["path"];
            if (path.size() >= tail.size() &&
                path.compare(path.size() - tail.size(), tail.size(), tail) == 0)
                return t;
        }
        return nlohmann::json();
    };
    const std::string away =
        "3 click ClalmButton\n7 pause\n7.1 advance-clock 5400\n7.2 resume\n"
        "7.5 click UIRoot/GameMainWindow/callShop\n";
    auto r = RunScript(away + "14 quit\n", kPlayer);
    EXPECT_EQ(r["openWindows"], nlohmann::json({"GameMainWindow", "OfflineWindow", "ShopWindow"}));
    EXPECT_TRUE(target(r, "OfflineWindow/panel/btnClose").is_null()) << "still unseen";
    const auto shopClose = target(r, "btnClose");
    ASSERT_FALSE(shopClose.is_null());
    ASSERT_EQ(shopClose["path"].get<std::string>().rfind("UIRoot/ShopWindow/", 0), 0u);

    std::filesystem::remove_all(dir / "data");
    r = RunScript(
        away + fmt::format("14 click {}\n15 quit\n", shopClose["path"].get<std::string>()),
        kPlayer);
    EXPECT_EQ(r["openWindows"], nlohmann::json({"GameMainWindow", "OfflineWindow"}));
    EXPECT_FALSE(target(r, "OfflineWindow/panel/btnClose").is_null());
}

INSTANTIATE_TEST_SUITE_P(Popups, PopupTaps, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PopupCase>& p) {
                             return std::string(p.param.popup);
                         });

}  // namespace
