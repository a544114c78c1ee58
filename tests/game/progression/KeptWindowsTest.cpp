// The windows kept between openings: a second opening reuses the first one's objects,
// shows exactly what the first showed and hears nothing of the first opening.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ProgressionFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/DefenderManager.h"
#include "game/battle/GamePlay.h"
#include "game/progression/AdTipWindow.h"
#include "game/progression/ClaimWindow.h"
#include "game/progression/DroneWindow.h"
#include "game/progression/FrenzyWindow.h"
#include "game/progression/NewDefenderShowWindow.h"
#include "game/progression/OfflineWindow.h"
#include "game/ui/BossWarningWindow.h"
#include "game/ui/GameResultWindow.h"

using namespace progressiontest;

namespace {

// The opening is kept as a function because each test calls it twice, with any preparation the
// window needs repeated both times.
struct KeptCase {
    const char* name;
    std::function<UIWindow*()> open;
    const char* video;  // the button that starts a video ("" for none)
};

// Also called while the tests are being registered, before any fixture exists. That works because
// building the list only stores the lambdas; no game object is touched until one of them is
// called.
std::vector<KeptCase> Cases() {
    return {
        {"GameResultWindow", [] { return GameResultWindow::Show(GamePlay::kBossLost, "500"); },
         "btnAdRetry"},
        {"FrenzyWindow",
         [] {
             // Set again before each opening, so the time shown cannot differ between the two just
             // because frames have passed.
             DefenderManager::Instance()->SetFrenzyTime(65);
             return FrenzyWindow::Show();
         },
         "btnAdvertisingFrenzy"},
        {"DroneWindow", [] { return DroneWindow::Show(); }, "btnFree"},
        {"NewDefenderShowWindow", [] { return NewDefenderShowWindow::Show(); }, "AdButton"},
        {"BossWarningWindow", [] { return BossWarningWindow::Show(); }, ""},
        {"ClaimWindow", [] { return ClaimWindow::Show(RewardType::Coin, BigInteger(100)); },
         "AdButton"},
        {"AdTipWindow",
         [] {
             AdTipWindow::Show();
             return AdTipWindow::Instance();
         },
         "callAd"},
    };
}

// What a window shows: every object in sight with its place, text, picture and colour,
// and how many listeners each button has.
std::vector<std::string> Looks(eng::GameObject& go, const std::string& path = "") {
    // Walks the tree from the top down, parent before children. An object that is not active ends
    // the walk there, so a hidden branch adds no lines, and a part that appears or vanishes
    // changes the list.
    std::vector<std::string> out;
    if (!go.activeInHierarchy()) return out;
    const std::string here = path + "/" + go.name();
    const eng::Transform& t = go.transform();
    // Positions are rounded to two decimals and scale to three, so tiny float differences do not
    // count as a change.
    std::string line = fmt::format("{} at {:.2f},{:.2f} x{:.3f} r{:.2f}", here, t.localPosition().x,
                                   t.localPosition().y, t.localScale().x, t.localRotationZ());
    if (auto* text = go.GetComponent<eng::Text>()) line += " \"" + text->text + "\"";
    if (auto* img = go.GetComponent<eng::Image>()) line += " [" + img->sprite + "]";
    if (auto* g = go.GetComponent<eng::Graphic>())
        line += fmt::format(" a{:.2f} {}", g->alpha(), g->enabled());
    // Listener counts catch handlers that pile up: a button with 1 listener at first and 2 after
    // reopening would do its work twice per tap.
    if (auto* b = go.GetComponent<eng::Button>())
        line += fmt::format(" {} listeners", b->onClick.listenerCount());
    out.push_back(line);
    for (eng::Transform* ch : t.children()) {
        auto below = Looks(ch->gameObject(), here);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

struct KeptWindows : ProgressionFixture {
    void SetUp() override {
        ProgressionFixture::SetUp();
        AddBattlefield();
        ShowMain();
        OfflineWindow::Close();  // the gem offer waits for it
        Frames(30);
    }
    // Finds a button's object by name and returns the first match, or null if the window has no
    // such button.
    eng::GameObject* Part(UIWindow& w, const std::string& name) {
        std::vector<eng::Button*> buttons;
        w.gameObject().GetComponentsInChildren<eng::Button>(buttons, true);
        for (eng::Button* b : buttons)
            if (b->gameObject().name() == name) return &b->gameObject();
        return nullptr;
    }
};
// The parameter is an index into Cases(). Tests that need no parameter use KeptWindows directly.
struct KeptWindowsTest : KeptWindows, testing::WithParamInterface<size_t> {};

}  // namespace

TEST_P(KeptWindowsTest, ASecondOpeningReusesTheFirstAndShowsTheSame) {
    // Copied, because the list is a temporary that is gone at the end of this line.
    const KeptCase c = Cases()[GetParam()];
    SCOPED_TRACE(c.name);
    UIWindow* first = c.open();
    ASSERT_NE(first, nullptr);
    Frames(30);  // entered
    const std::vector<std::string> shown = Looks(first->gameObject());
    ASSERT_FALSE(shown.empty());
    // Counted with the first opening in place, so a second window built beside it would raise the
    // number.
    const size_t windows = UIRoot::root()->transform().childCount();

    // A video started in the first opening ends only in the second.
    eng::GameObject* video = *c.video ? Part(*first, c.video) : nullptr;
    // An empty name means the window has no video, and the late-video part of the test is then
    // skipped.
    if (*c.video) {
        ASSERT_NE(video, nullptr);
        Click(video);
    }
    first->closewindow();
    Frames(30);
    EXPECT_TRUE(first->closed());
    EXPECT_FALSE(first->gameObject().activeSelf()) << "kept, hidden";

    UIWindow* second = c.open();

    EXPECT_EQ(second, first) << "nothing built again";
    EXPECT_EQ(UIRoot::root()->transform().childCount(), windows);
    // The same 30 frames as before the first snapshot, so any entry animation has reached the same
    // point in both.
    Frames(30);
    EXPECT_EQ(Looks(second->gameObject()), shown);

    if (video) {
        // Read after reopening. A late answer that closed the window and opened it again would
        // change this number even if the window looked open at the end.
        const unsigned opening = second->opening();
        const int gems = UserData::getUserGem();
        const std::string coins = GameData::getCoinString();
        FinishVideo();
        // Waits longer than the entrance, so that a delayed payment or close would have happened
        // before the checks.
        Frames(60);
        EXPECT_FALSE(second->closed()) << "the first opening's video reached the second";
        EXPECT_EQ(second->opening(), opening);
        EXPECT_EQ(UserData::getUserGem(), gems);
        EXPECT_EQ(GameData::getCoinString(), coins);
    }
}

// The range follows the size of the list, so a window added to Cases() is tested without a change
// here.
INSTANTIATE_TEST_SUITE_P(Windows, KeptWindowsTest, testing::Range<size_t>(0, Cases().size()),
                         [](const testing::TestParamInfo<size_t>& p) {
                             // The name becomes part of the test's name, so it must be unique and
                             // use only letters, digits and underscores.
                             return std::string(Cases()[p.param].name);
                         });

TEST_F(KeptWindows, AKeptResultWindowPaysNothingOfTheLastBossOnAnOrdinaryWave) {
    GameResultWindow* boss = GameResultWindow::Show(GamePlay::kBossWon, "1000");
    Frames(5);
    boss->closewindow();  // closed by the main screen, its reward never taken
    Frames(5);
    // Read after the boss window has closed, so a payment made from here on can only be a wrong
    // one.
    const std::string coins = GameData::getCoinString();
    GameResultWindow* wave = GameResultWindow::Show(GamePlay::kWaveWon, "");
    EXPECT_EQ(wave, boss);
    // Both leftovers must be reset on reopening: the boss's 1000 coins and the multiplier.
    EXPECT_TRUE(wave->getCoin.empty());
    EXPECT_EQ(wave->adTimes, 1);
    Frames(60 * 3);  // its flash closes it
    EXPECT_TRUE(wave->closed());
    Settle();
    EXPECT_EQ(GameData::getCoinString(), coins);
}
