#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MainScreenFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventListener.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/DroneAI.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/ui/BossWarningWindow.h"
#include "game/ui/DialogWindow.h"
#include "game/ui/GameRateWindow.h"
#include "game/ui/GameResultWindow.h"
#include "game/ui/PointerTargets.h"

using namespace mainscreentest;

namespace {

struct Size {
    int w, h;
};
// The window shapes players use: phones, tall phones, tablets, landscape desktops.
const Size kSizes[] = {{450, 800}, {390, 844},  {360, 800},  {600, 800},
                       {800, 600}, {1280, 720}, {1920, 1080}};

bool Under(const std::string& path, const std::string& prefix) {
    return path == prefix || path.rfind(prefix + "/", 0) == 0;
}

struct LayoutFixture : MainScreenFixture {
    // The controls (buttons and pointer listeners) under the given windows, leaving out
    // backdrops that cover the whole screen (a dim layer closing on a tap is no control).
    std::vector<PointerTarget> Controls(const std::vector<std::string>& windows, Size s) {
        std::vector<PointerTarget> out;
        m_blockers.clear();
        for (const PointerTarget& t : PointerTargets::Collect()) {
            if (t.w >= s.w - 1 && t.h >= s.h - 1) m_blockers.push_back(t.path);
            if (std::none_of(windows.begin(), windows.end(),
                             [&](auto& w) { return Under(t.path, "UIRoot/" + w); }))
                continue;
            eng::GameObject* go = scene.Find(t.path);
            if (!go ||
                (!go->GetComponent<eng::Button>() && !go->GetComponent<eng::EventListener>()))
                continue;
            if (t.w >= s.w - 1 && t.h >= s.h - 1) continue;
            out.push_back(t);
        }
        return out;
    }
    // The layer a control belongs to: the deepest of its ancestors that holds a full-screen
    // blocker (a dim layer) as a direct child. A panel opened over the window has its own.
    std::string LayerOf(const std::string& path) {
        std::string layer;
        for (const std::string& b : m_blockers) {
            const std::string parent = b.substr(0, b.rfind('/'));
            if (Under(path, parent) && parent.size() > layer.size()) layer = parent;
        }
        return layer;
    }
    // Every control lies on screen and none covers another of its layer (a control inside
    // another, like a button on a panel that listens, is its part, not an overlap).
    void ExpectClean(const std::vector<PointerTarget>& controls, Size s) {
        const float slack = 0.5f;
        for (const PointerTarget& t : controls) {
            EXPECT_GE(t.x, -slack) << t.path;
            EXPECT_GE(t.y, -slack) << t.path;
            EXPECT_LE(t.x + t.w, s.w + slack) << t.path;
            EXPECT_LE(t.y + t.h, s.h + slack) << t.path;
        }
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const PointerTarget &a = controls[i], &b = controls[j];
                if (Under(a.path, b.path) || Under(b.path, a.path)) continue;
                if (LayerOf(a.path) != LayerOf(b.path)) continue;
                const float ox = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
                const float oy = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
                EXPECT_FALSE(ox > 1 && oy > 1) << a.path << " overlaps " << b.path;
            }
    }
    void Settle() { Frames(45); }  // opening animations end

    std::vector<std::string> m_blockers;
};

}  // namespace

TEST_F(LayoutFixture, MainScreenControlsFitEveryShape) {
    AddBattlefield();
    GameData::setMaxDefenderId(40);  // the triple-loot button shows too
    ShowMain();
    for (Size s : kSizes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        engine.SetScreenSize(s.w, s.h);
        Settle();
        auto controls = Controls({"GameMainWindow", "TitleButtonPanel"}, s);
        EXPECT_GE(controls.size(), 9u);
        ExpectClean(controls, s);
        // The name pills under the round buttons catch no pointer, but must not run into
        // each other either.
        std::vector<PointerTarget> captions;
        for (eng::Transform* b : Find("UIRoot/GameMainWindow")->transform().children())
            if (eng::Transform* c = b->Find("caption"); c && c->gameObject().activeInHierarchy()) {
                const eng::Rect r =
                    c->gameObject().GetComponent<eng::RectTransform>()->WorldBounds();
                captions.push_back({b->gameObject().name(), r.x, s.h - r.yMax(), r.w, r.h});
            }
        EXPECT_GE(captions.size(), 6u);
        ExpectClean(captions, s);
    }
}

// A tall phone keeps the title bar on the top edge and the top buttons right under it, as
// the reference shape does; the spare height opens lower, above the board.
TEST_F(LayoutFixture, TallPhonesKeepTheTopRowsAtTheTopEdge) {
    AddBattlefield();
    ShowMain();
    for (Size s : {Size{450, 800}, Size{390, 844}, Size{360, 800}, Size{412, 915}}) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        engine.SetScreenSize(s.w, s.h);
        Settle();
        const PointerTarget* bar = nullptr;
        float topButtons = 1e9f;
        const auto targets = PointerTargets::Collect();
        for (const PointerTarget& t : targets) {
            if (t.path == "UIRoot/TitleButtonPanel/bar") bar = &t;
            for (const char* b : {"callRank", "callQuest", "callWheel", "callFrenzy"})
                if (t.path == std::string("UIRoot/GameMainWindow/") + b)
                    topButtons = std::min(topButtons, t.y);
        }
        ASSERT_NE(bar, nullptr);
        EXPECT_NEAR(bar->y, 0, 0.5f);
        EXPECT_GE(topButtons, bar->y + bar->h);
        EXPECT_LE(topButtons, bar->y + bar->h + 20);
    }
}

// The visiting drone hovers where it covers no button and no name pill, at every shape.
TEST_F(LayoutFixture, TheDroneFliesClearOfButtonsAndLabels) {
    AddBattlefield();
    GameData::setMaxDefenderId(40);  // the triple-loot button shows too
    ShowMain();
    DroneAI* drone = DroneAI::Instance();
    ASSERT_NE(drone, nullptr);
    for (Size s : kSizes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        engine.SetScreenSize(s.w, s.h);
        Settle();
        std::vector<eng::Rect> taken;
        for (eng::Transform* b : Find("UIRoot/GameMainWindow")->transform().children()) {
            if (!b->gameObject().activeInHierarchy() || b->gameObject().name() == "spDrone")
                continue;
            if (auto* rt = b->gameObject().GetComponent<eng::RectTransform>())
                taken.push_back(rt->WorldBounds());
            if (eng::Transform* c = b->Find("caption"); c && c->gameObject().activeInHierarchy())
                taken.push_back(c->gameObject().GetComponent<eng::RectTransform>()->WorldBounds());
        }
        drone->FlyIn();
        for (int f = 0; f < 6 * 60; f += 10) {  // the fly-in and a whole hover loop
            Frames(10);
            const eng::Rect d = drone->btnDrone->GetComponent<eng::RectTransform>()->WorldBounds();
            for (const eng::Rect& r : taken) {
                const float ox = std::min(d.xMax(), r.xMax()) - std::max(d.x, r.x);
                const float oy = std::min(d.yMax(), r.yMax()) - std::max(d.y, r.y);
                EXPECT_FALSE(ox > 1 && oy > 1) << "frame " << f;
            }
        }
        drone->FlyOut();
        Frames(120);
    }
}

TEST_F(LayoutFixture, EveryWindowFitsWithItsControlsReachable) {
    AddBattlefield();
    ShowMain();
    std::vector<std::string> windows;
    for (const std::string& path : eng::TemplateLoader::ListTemplates())
        if (path.rfind("UI/", 0) == 0 && path.find('/', 3) == std::string::npos &&
            path != UIRoot::kTemplate && path != "UI/GameMainWindow" &&
            path != "UI/TitleButtonPanel")
            windows.push_back(path.substr(3));
    ASSERT_FALSE(windows.empty());
    for (Size s : kSizes) {
        engine.SetScreenSize(s.w, s.h);
        for (const std::string& name : windows) {
            SCOPED_TRACE(testing::Message() << name << " at " << s.w << "x" << s.h);
            eng::GameObject* made =
                eng::TemplateLoader::Instantiate("UI/" + name, &root->transform());
            made->SetName(name);
            if (auto* w = made->GetComponent<UIWindow>()) w->OnShow();
            // A window may close itself while it settles: kept by handle across the frames.
            eng::Handle<eng::GameObject> go(made);
            Settle();
            if (go && !go->destroyPending()) ExpectClean(Controls({name}, s), s);
            if (go) scene.Destroy(go.Get());
            Frames(1);
        }
    }
}

TEST_F(LayoutFixture, BossResultWindowsFit) {
    AddBattlefield();
    ShowMain();
    for (Size s : kSizes) {
        engine.SetScreenSize(s.w, s.h);
        for (int type : {GamePlay::kBossWon, GamePlay::kBossLost}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " at " << s.w << "x" << s.h);
            GameResultWindow::Show(type, "123456");
            Frames(20);
            auto controls = Controls({"GameResultWindow"}, s);
            EXPECT_FALSE(controls.empty());
            ExpectClean(controls, s);
            if (GameResultWindow* w = GameResultWindow::Instance()) w->callClose();
            Frames(30);
        }
    }
}

// A window shrunk to a point lays out without fault, and growing it back gives the very
// layout a fresh start at that size gives; the battle camera follows at once.
TEST_F(LayoutFixture, ADegenerateWindowRecoversItsLayout) {
    GamePlay* gp = AddBattlefield();
    ShowMain();
    engine.SetScreenSize(390, 844);
    Frames(2);
    const auto fresh = PointerTargets::Collect();
    for (Size s : {Size{1, 1}, Size{0, 0}, Size{1, 5000}, Size{5000, 1}}) {
        engine.SetScreenSize(s.w, s.h);
        Frames(2);
    }
    engine.SetScreenSize(390, 844);
    Frames(1);
    const auto again = PointerTargets::Collect();
    ASSERT_EQ(again.size(), fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i) {
        EXPECT_EQ(again[i].path, fresh[i].path);
        EXPECT_NEAR(again[i].x, fresh[i].x, 0.01f) << fresh[i].path;
        EXPECT_NEAR(again[i].y, fresh[i].y, 0.01f) << fresh[i].path;
        EXPECT_NEAR(again[i].w, fresh[i].w, 0.01f) << fresh[i].path;
    }
    EXPECT_NEAR(gp->mainCamera->orthographicSize, GamePlay::CameraSize(844.f / 390), 0.01f);
}

// Dialogs draw over battle banners whatever opened first, and a reward flying into the
// counters is never put under a dim layer that opens while it flies.
TEST_F(LayoutFixture, DialogsDrawOverBannersAndFlyInsOverDims) {
    AddBattlefield();
    ShowMain();
    auto order = [&](const char* name) {
        return Find(std::string("UIRoot/") + name)->transform().GetSiblingIndex();
    };
    GameRateWindow::Show();
    BossWarningWindow::Show();
    GameResultWindow::Show(GamePlay::kWaveWon, "");
    Frames(1);
    EXPECT_LT(order("BossWarningWindow"), order("GameRateWindow"));
    EXPECT_LT(order("GameResultWindow"), order("GameRateWindow"));
    EXPECT_LT(order("GameMainWindow"), order("BossWarningWindow"));

    TitleButtonPanel* bar = TitleButtonPanel::Instance();
    ASSERT_NE(bar, nullptr);
    bar->ShowCoinAnim();
    DialogWindow::Show("hello", nullptr, nullptr);
    Frames(1);
    EXPECT_GT(order("TitleButtonPanel"), order("DialogWindow"));
    // Once the coins have landed, a new dialog covers the bar as usual.
    Frames(120);
    EXPECT_FALSE(bar->flying());
    if (DialogWindow* d = DialogWindow::Instance()) d->callOk();
    Frames(30);
    DialogWindow::Show("again", nullptr, nullptr);
    Frames(1);
    EXPECT_LT(order("TitleButtonPanel"), order("DialogWindow"));
}

// The interface camera comes with the root: never the one that draws, framing the canvas as
// the battle camera frames the board, so the two compare as equals at every shape.
TEST_F(LayoutFixture, TheInterfaceCameraFramesTheCanvasWithoutDrawing) {
    GamePlay* gp = AddBattlefield();
    ShowMain();
    eng::Camera* ui = root->mainCamera.Get();
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(ui->isActiveAndEnabled());
    EXPECT_EQ(eng::Camera::main(), gp->mainCamera.Get());
    for (Size s : kSizes) {
        engine.SetScreenSize(s.w, s.h);
        Frames(2);
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        EXPECT_NEAR(ui->orthographicSize, gp->mainCamera->orthographicSize, 0.5f);
    }
}

namespace {

// Texts under `root` that run out of their boxes as drawn: wider than the box, or wrapped onto
// more lines than its height holds. (A single line in a box flatter than the line is drawn as
// designed.)
std::vector<std::string> OverflowingTexts(eng::GameObject& root) {
    std::vector<std::string> out;
    std::vector<eng::Text*> texts;
    root.GetComponentsInChildren(texts);
    for (eng::Text* t : texts) {
        if (!t->gameObject().activeInHierarchy() || t->text.empty()) continue;
        const eng::RectTransform* rt = t->rectTransform();
        if (!rt || rt->rect().w <= 0) continue;
        const eng::Text::Layout& l = t->LayoutFor(1);
        const eng::Rect r = rt->rect();
        const bool wide = l.widthPx() > r.w + 1;
        const bool tall = l.lines.size() > 1 && l.heightPx() > r.h + 1;
        if (wide || tall)
            out.push_back(t->gameObject().name() + " '" + t->text + "' (" +
                          std::to_string(int(l.widthPx())) + "x" +
                          std::to_string(int(l.heightPx())) + " in " + std::to_string(int(r.w)) +
                          "x" + std::to_string(int(r.h)) + ")");
    }
    return out;
}

}  // namespace

// Every window in every shipped language, at 100 % and at 150 % text and at every window
// shape: no text leaves its box (long languages and the larger size shrink to fit). The text
// size moves no control, so the control checks above hold at every size.
TEST_F(LayoutFixture, EveryTextFitsItsBoxInEveryLanguageAndTextSize) {
    AddBattlefield();
    ShowMain();
    std::vector<std::string> windows;
    for (const std::string& path : eng::TemplateLoader::ListTemplates())
        if (path.rfind("UI/", 0) == 0 && path.find('/', 3) == std::string::npos &&
            path != UIRoot::kTemplate)
            windows.push_back(path.substr(3));
    for (const std::string& lang : GameLocalizationWrap::ShippedLanguages())
        ASSERT_TRUE(GameLocalizationWrap::LoadLanguageResource(lang)) << lang;
    for (Size s : kSizes)
        for (float scale : {1.f, 1.5f}) {
            engine.SetScreenSize(s.w, s.h);
            eng::Text::SetTextScale(scale);
            for (const std::string& lang : GameLocalizationWrap::ShippedLanguages()) {
                GameLocalizationWrap::SelectLanguage(lang);
                for (const std::string& name : windows) {
                    SCOPED_TRACE(testing::Message() << name << " in " << lang << " at " << scale
                                                    << " on " << s.w << "x" << s.h);
                    eng::GameObject* made = Find("UIRoot/" + name);
                    const bool shown = made != nullptr;  // the main screen and its title bar
                    if (!shown) {
                        made = eng::TemplateLoader::Instantiate("UI/" + name, &root->transform());
                        made->SetName(name);
                        if (auto* w = made->GetComponent<UIWindow>()) w->OnShow();
                    }
                    eng::Handle<eng::GameObject> go(made);
                    Frames(2);
                    if (go && !go->destroyPending()) {
                        const auto bad = OverflowingTexts(*go.Get());
                        EXPECT_TRUE(bad.empty()) << testing::PrintToString(bad);
                    }
                    if (go && !shown) scene.Destroy(go.Get());
                    Frames(1);
                }
            }
        }
    eng::Text::SetTextScale(1);
}
