#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "MainScreenFixture.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/StringTools.h"
#include "game/core/TutorialStep.h"
#include "game/progression/ClaimWindow.h"
#include "game/progression/NewDefenderShowWindow.h"
#include "game/state/UserData.h"
#include "game/ui/GameResultWindow.h"

using namespace mainscreentest;

namespace {

// A 61-digit purse and a late board: every amount on screen is far past the letters' range.
const std::string kCoins = "1234567890123456789012345678901234567890123456789012345678901";

// An amount written another way than the scientific one: a letter suffix ("1.23M", "226U")
// or the digits of a number too big for separators ("123,456", "1234567").
bool WrittenAnotherWay(const std::string& text) {
    static const std::regex letters(
        "(^|[^0-9.])[0-9]{1,3}(\\.[0-9]{1,2})?"
        "(Qt|Qd|Sd|St|AM|PM|Af|K|M|B|t|q|Q|S|O|n|d|U|D|T|N|v|c)($|[^A-Za-z])");
    static const std::regex digits("[0-9]{3},[0-9]{3}|[0-9]{6,}");
    return std::regex_search(text, letters) || std::regex_search(text, digits);
}

struct AmountText : MainScreenFixture {
    // Every shown text of the scene that reads as an amount in another notation.
    std::vector<std::string> Offenders() {
        static const std::regex scientific("[0-9]\\.[0-9]{2}e[0-9]+");
        std::vector<std::string> out;
        scene.ForEach(
            [&](eng::GameObject& go) {
                if (!go.activeInHierarchy()) return;
                std::string text;
                if (auto* t = go.GetComponent<eng::Text>(); t && t->enabled()) text = t->text;
                if (auto* r = go.GetComponent<eng::TextRenderer>(); r && r->enabled())
                    text = r->text;
                if (WrittenAnotherWay(text)) out.push_back(go.name() + ": \"" + text + "\"");
                seen += std::regex_search(text, scientific);
            },
            false);
        return out;
    }
    int seen = 0;  // texts read in scientific form, so the walk is known to see amounts
};

}  // namespace

TEST(AmountPattern, TellsScientificFromOtherForms) {
    for (const char* ok : {"2.26e35", "x1.23e60", "+4.56e12", "99,999", "Lv.112", "1.00",
                           "Wave 1/5", "01:02:05", "x16", "Merge a Lv.113 defender"})
        EXPECT_FALSE(WrittenAnotherWay(ok)) << ok;
    for (const char* bad :
         {"226U", "1.23c", "+73.2d", "x1.00M", "344K", "123,456", "1234567", "12.3Qt"})
        EXPECT_TRUE(WrittenAnotherWay(bad)) << bad;
}

// Opens every window on a late save with the scientific setting and reads every text on
// screen: none may show an amount in letters or raw digits.
TEST_F(AmountText, EveryWindowWritesAmountsInTheChosenNotation) {
    AddBattlefield();
    GameData::setCoin(BigInteger(kCoins));
    GameData::setMaxDefenderId(110);
    for (int i = 0; i < 11; ++i) GameData::setGridDefenderId(i, 99 + i);
    GameData::setGridDefenderId(11, -1);                 // a lock with its price
    GameData::setNoviceGuideID(TutorialStep::Finished);  // a late save is past the tutorial
    // Chosen while the screen shows: what is drawn already follows.
    ShowMain();
    // The new defender's window waits its turn behind the offline window's unseen check.
    FramesUntil([] { return NewDefenderShowWindow::Instance() != nullptr; }, 8 * 60);
    Frames(30);
    UserData::setUserNumberNotation(int(StringTools::Notation::Scientific));
    Frames(1);
    EXPECT_EQ(Offenders(), std::vector<std::string>{}) << "main screen";
    EXPECT_GE(seen, 4) << "coins, the buy button, a lock, the new defender's reward";

    std::vector<std::string> windows;
    for (const std::string& path : eng::TemplateLoader::ListTemplates())
        if (path.rfind("UI/", 0) == 0 && path.find('/', 3) == std::string::npos &&
            path != UIRoot::kTemplate && path != "UI/GameMainWindow" &&
            path != "UI/TitleButtonPanel")
            windows.push_back(path.substr(3));
    ASSERT_GT(windows.size(), 10u);
    for (const std::string& name : windows) {
        SCOPED_TRACE(name);
        eng::GameObject* made = eng::TemplateLoader::Instantiate("UI/" + name, &root->transform());
        made->SetName(name);
        if (auto* w = made->GetComponent<UIWindow>()) w->OnShow();
        eng::Handle<eng::GameObject> go(made);
        Frames(30);
        EXPECT_EQ(Offenders(), std::vector<std::string>{});
        if (go) scene.Destroy(go.Get());
        Frames(1);
    }
    // The windows that show an amount handed to them.
    ClaimWindow::Show(RewardType::Coin, BigInteger(kCoins));
    Frames(30);
    EXPECT_EQ(Offenders(), std::vector<std::string>{}) << "claim";
    if (ClaimWindow* w = ClaimWindow::Instance()) w->ClickClaim();
    Frames(60);
    GameResultWindow::Show(GamePlay::kBossWon, kCoins);
    Frames(30);
    EXPECT_EQ(Offenders(), std::vector<std::string>{}) << "boss won";
}
