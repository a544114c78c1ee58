#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "MainScreenFixture.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventListener.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/DroneAI.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/progression/ShopWindow.h"
#include "game/progression/TaskManager.h"
#include "game/ui/BossWarningWindow.h"
#include "game/ui/DialogWindow.h"
#include "game/ui/GameRateWindow.h"
#include "game/ui/GameResultWindow.h"
#include "game/ui/PointerTargets.h"
#include "game/ui/ScrollViewTool.h"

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

// The game's own font measures every text, so the extents checked are the ones drawn; the
// screen is the size the test gives it. Nothing is drawn.
struct MeasuringPlatform : eng::IPlatform {
    eng::HeadlessPlatform inner{64, 64};
    int w = 640, h = 1136;
    void PollEvents(eng::Input& in, eng::AppEvents& ev) override { inner.PollEvents(in, ev); }
    eng::IRenderer& Renderer() override { return inner.Renderer(); }
    eng::ITextRasterizer& Text() override { return inner.Text(); }
    int Width() const override { return w; }
    int Height() const override { return h; }
    bool IsHeadless() const override { return true; }
    double RealTime() const override { return 0; }
};
struct WithFont {
    MeasuringPlatform platform;
};

struct LayoutFixture : WithFont, MainScreenFixture {
    LayoutFixture() : MainScreenFixture(&platform) {}
    void Resize(Size s) {
        platform.w = s.w;
        platform.h = s.h;
        engine.SetScreenSize(s.w, s.h);
    }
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
        Resize(s);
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
        Resize(s);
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
        Resize(s);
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
        Resize(s);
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
        Resize(s);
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
    Resize(Size{390, 844});
    Frames(2);
    const auto fresh = PointerTargets::Collect();
    for (Size s : {Size{1, 1}, Size{0, 0}, Size{1, 5000}, Size{5000, 1}}) {
        Resize(s);
        Frames(2);
    }
    Resize(Size{390, 844});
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
        Resize(s);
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

// A rectangle on screen, possibly turned (the wheel's prizes).
struct Quad {
    eng::Vec2 c[4];
    static Quad Of(const eng::Mat3& m, const eng::Rect& r) {
        return {{m.Apply({r.x, r.y}), m.Apply({r.xMax(), r.y}), m.Apply({r.xMax(), r.yMax()}),
                 m.Apply({r.x, r.yMax()})}};
    }
    eng::Rect Bounds() const {
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        for (const eng::Vec2& p : c) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // Cut to an upright clip; a turned quad keeps its bounds (no list turns its rows).
    bool ClipTo(const eng::Rect& clip) {
        const eng::Rect b = Bounds();
        const float x0 = std::max(b.x, clip.x), x1 = std::min(b.xMax(), clip.xMax());
        const float y0 = std::max(b.y, clip.y), y1 = std::min(b.yMax(), clip.yMax());
        if (x1 - x0 < 1 || y1 - y0 < 1) return false;
        if (x0 > b.x || x1 < b.xMax() || y0 > b.y || y1 < b.yMax())
            *this = Of({}, {x0, y0, x1 - x0, y1 - y0});
        return true;
    }
};

// The quad grown by `by` pixels at both ends of its lines.
Quad Widened(const Quad& q, float by) {
    eng::Vec2 along = q.c[1] - q.c[0];
    const float len = along.Length();
    if (len <= 0) return q;
    along = along * (by / len);
    return {{q.c[0] - along, q.c[1] + along, q.c[2] + along, q.c[3] - along}};
}

// How far two quads go into each other: the least overlap along the sides of both (zero or
// less when a side separates them).
float Depth(const Quad& a, const Quad& b) {
    float depth = 1e9f;
    for (const Quad* q : {&a, &b})
        for (int i = 0; i < 2; ++i) {
            eng::Vec2 axis = q->c[i + 1] - q->c[i];
            const float len = axis.Length();
            if (len <= 0) return 0;
            axis = axis / len;
            float a0 = 1e9f, a1 = -1e9f, b0 = 1e9f, b1 = -1e9f;
            for (const eng::Vec2& p : a.c) {
                const float d = p.x * axis.x + p.y * axis.y;
                a0 = std::min(a0, d), a1 = std::max(a1, d);
            }
            for (const eng::Vec2& p : b.c) {
                const float d = p.x * axis.x + p.y * axis.y;
                b0 = std::min(b0, d), b1 = std::max(b1, d);
            }
            depth = std::min(depth, std::min(a1, b1) - std::max(a0, b0));
        }
    return depth;
}

// Whether `inner` lies within `outer`, give or take a pixel.
bool Holds(const Quad& outer, const Quad& inner) {
    for (const eng::Vec2& p : inner.c)
        for (int i = 0; i < 4; ++i) {
            const eng::Vec2 e = outer.c[(i + 1) % 4] - outer.c[i], d = p - outer.c[i];
            const float len = e.Length();
            if (len > 0 && (e.x * d.y - e.y * d.x) / len < -1) return false;
        }
    return true;
}

// What the player sees of one thing drawn: a text's line or a picture.
struct Mark {
    Quad drawn;  // on screen, cut by the masks above it
    Quad unclipped;
    Quad box;  // a text's own rectangle
    eng::GameObject* go;
    const eng::Text* text;  // null for a picture
    const eng::Mask* clip;  // the nearest mask above
    int layer;
    int order;
    float em = 0;         // a text's font size on screen
    bool light = false;   // a glow or rays, drawn see-through behind what it lights
    bool dim = false;     // a see-through shade laid over a control that cannot be used
    bool hidden = false;  // scrolled out of its list's sight
};

bool LightArt(const std::string& sprite) {
    for (const char* kind : {"glow", "rays", "_light"})
        if (sprite.find(kind) != std::string::npos) return true;
    return false;
}

std::string Describe(const Mark& m) {
    std::string path;
    for (eng::Transform* t = &m.go->transform(); t && t->parent(); t = t->parent()) {
        if (t->gameObject().GetComponent<UIRoot>()) break;
        path = "/" + t->gameObject().name() + path;
    }
    return (m.text ? "text '" + m.text->text + "' (" : "picture (") + path.substr(1) + ")";
}

// The visible texts' lines and pictures under `go`, in drawing order, as the canvas draws
// them. A picture over the whole screen (a dim layer, a backdrop) starts a new layer: what
// lies below it is covered, not run into.
void Collect(eng::GameObject& go, Size s, float alpha, const eng::Mask* clip,
             const eng::Rect* clipRect, std::vector<Mark>& out, int& layer) {
    if (!go.activeInHierarchy()) return;
    auto* rt = go.GetComponent<eng::RectTransform>();
    if (rt) {
        if (auto* g = go.GetComponent<eng::CanvasGroup>(); g && g->isActiveAndEnabled())
            alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
        const eng::Mat3& m = go.transform().WorldMatrix();
        const eng::Rect r = rt->rect();
        for (const auto& c : go.components()) {
            auto* g = dynamic_cast<eng::Graphic*>(c.get());
            if (!g || !g->isActiveAndEnabled() || alpha * g->color.a < 0.05f) continue;
            auto* image = dynamic_cast<eng::Image*>(g);
            auto add = [&](Quad q, float em) {
                Mark mark{q,    q,     Quad::Of(m, r),  &go, dynamic_cast<eng::Text*>(g),
                          clip, layer, int(out.size()), em,  image && LightArt(image->sprite)};
                // Scrolled out of sight, it still meets the other rows of its list.
                mark.dim = image && image->sprite.find("_dim") != std::string::npos;
                mark.hidden = clipRect && !mark.drawn.ClipTo(*clipRect);
                if (!mark.hidden || clip) out.push_back(mark);
            };
            auto* text = dynamic_cast<eng::Text*>(g);
            if (!text) {
                const eng::Rect b = Quad::Of(m, r).Bounds();
                if (b.x <= 1 && b.y <= 1 && b.xMax() >= s.w - 1 && b.yMax() >= s.h - 1)
                    ++layer;
                else if (b.w >= 1 && b.h >= 1)
                    add(Quad::Of(m, r), 0);
                continue;
            }
            if (text->text.empty()) continue;
            // The lines as drawn after shrinking to fit, each as tall as its font's em (the
            // line's spacing above and below holds no ink).
            const float scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
            if (scale <= 0) continue;
            const eng::Text::Layout& l = text->LayoutFor(scale);
            const float top =
                r.yMax() - (r.h - l.heightPx() / scale) * eng::AnchorFromTop(text->alignment);
            const float em = float(l.fontPx) / scale, pad = (l.lineHeight / scale - em) / 2;
            for (size_t i = 0; i < l.lines.size(); ++i) {
                if (l.lines[i].width <= 0) continue;
                const float w = l.lines[i].width / scale;
                const float x = r.x + (r.w - w) * eng::AnchorX(text->alignment);
                const float lineTop = top - float(i) * l.lineStep / scale - pad;
                add(Quad::Of(m, {x, lineTop - em, w, em}), float(l.fontPx));
            }
        }
        if (auto* mask = go.GetComponent<eng::Mask>(); mask && mask->isActiveAndEnabled()) {
            eng::Rect own = Quad::Of(m, r).Bounds();
            if (clipRect) {
                Quad q = Quad::Of({}, own);
                if (!q.ClipTo(*clipRect)) return;
                own = q.Bounds();
            }
            for (eng::Transform* ch : go.transform().children())
                Collect(ch->gameObject(), s, alpha, mask, &own, out, layer);
            return;
        }
    }
    for (eng::Transform* ch : go.transform().children())
        Collect(ch->gameObject(), s, alpha, clip, clipRect, out, layer);
}

bool Above(const eng::GameObject& go, const eng::GameObject& below) {
    for (const eng::Transform* t = &below.transform(); t; t = t->parent())
        if (t == &go.transform()) return true;
    return false;
}

// Whether the text sits on a picture of its own (a badge, a button) drawn over `below` and
// holding the whole text: the picture hides `below` where the text is.
bool OnCover(const std::vector<Mark>& marks, const Mark& text, const Mark& below) {
    for (const Mark& b : marks)
        if (!b.text && b.order > below.order && b.order < text.order && Above(*b.go, *text.go) &&
            Holds(b.unclipped, text.unclipped))
            return true;
    return false;
}

// Texts that run into another text, or into a picture that is not their background, as drawn
// in the windows named (in the order the root draws them). A text's background is a picture
// on the text or above it (its panel, button, badge); one drawn before it that holds the whole
// drawn text (a label on a badge) or inside the text's own rectangle (a progress fill under
// its count); light drawn before it (a glow or rays behind a title); a shade laid over it (a
// button that cannot be used); and what a picture of the text's own covers (a level tag over
// the corner of a portrait). Anything else the drawn lines enter by more than a pixel is an
// overlap, and two texts side by side keep a thin space apart. Things inside one scroll list
// are compared as laid out, shown or scrolled away.
std::vector<std::string> Overlaps(eng::Scene& scene, const std::vector<std::string>& windows,
                                  Size s) {
    std::vector<Mark> marks;
    int layer = 0;
    eng::GameObject* uiRoot = scene.Find("UIRoot");
    if (!uiRoot) return {"no interface root"};
    for (eng::Transform* w : uiRoot->transform().children()) {
        eng::GameObject& win = w->gameObject();
        const bool wanted = std::find(windows.begin(), windows.end(), win.name()) != windows.end();
        std::vector<Mark> own;
        Collect(win, s, eng::CanvasGroup::EffectiveAlpha(*uiRoot), nullptr, nullptr, own, layer);
        if (wanted) marks.insert(marks.end(), own.begin(), own.end());
    }
    std::vector<std::string> out;
    for (const Mark& t : marks) {
        if (!t.text) continue;
        for (const Mark& o : marks) {
            if (&o == &t || o.layer != t.layer || (o.text && o.order < t.order)) continue;
            if (o.text && (Above(*o.go, *t.go) || Above(*t.go, *o.go))) continue;
            const bool sameList = o.clip && o.clip == t.clip;
            if (!sameList && (t.hidden || o.hidden)) continue;
            const Quad& a = sameList ? t.unclipped : t.drawn;
            const Quad& b = sameList ? o.unclipped : o.drawn;
            if (o.text) {
                // Side by side, two texts keep at least a thin space apart, or they read as
                // one word ("Wave1/3").
                if (Depth(Widened(a, std::min(t.em, o.em) / 5), b) > 1)
                    out.push_back(Describe(t) + " runs into " + Describe(o));
                continue;
            }
            if (Depth(a, b) <= 1) continue;
            if (Above(*o.go, *t.go) || (Holds(b, a) && (o.order < t.order || o.dim)) ||
                (o.light && o.order < t.order) ||
                (o.order < t.order && Holds(t.box, o.unclipped)) || OnCover(marks, t, o))
                continue;
            out.push_back(Describe(t) + " runs into " + Describe(o));
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace

// Every window in every shipped language, at each text size and at every window shape: no
// text leaves its box (long languages and the larger sizes shrink to fit), and none runs into
// another text or a picture that is not its background. The text size moves no control, so
// the control checks above hold at every size.
TEST_F(LayoutFixture, EveryTextFitsItsBoxAndOverlapsNothingInEveryLanguageAndTextSize) {
    AddBattlefield();
    GameData::setMaxDefenderId(40);  // the shop shows rows on sale and locked rows
    scene.CreateGameObject("TaskManager")->AddComponent<TaskManager>();  // the task rows
    ShowMain();
    std::vector<std::string> windows;
    for (const std::string& path : eng::TemplateLoader::ListTemplates())
        if (path.rfind("UI/", 0) == 0 && path.find('/', 3) == std::string::npos &&
            path != UIRoot::kTemplate)
            windows.push_back(path.substr(3));
    // What a window shows besides the state it opens in: the panels it opens over itself,
    // each result.
    using State = std::pair<std::string, std::function<void(eng::GameObject&)>>;
    std::map<std::string, std::vector<State>> states;
    for (const char* panel : {"languagePanel", "RenamePanel", "setHeadPanel"})
        states["SetWindow"].push_back(
            {std::string("with its ") + panel, [panel](eng::GameObject& w) {
                 for (const char* other : {"languagePanel", "RenamePanel", "setHeadPanel"})
                     w.transform().Find(other)->gameObject().SetActive(other == std::string(panel));
             }});
    states["ShopWindow"].push_back(
        {"at its first rows (on sale for coins, some too dear)", [](eng::GameObject& w) {
             if (ScrollViewTool* list = w.GetComponent<ShopWindow>()->svt.Get())
                 list->DirectToIndex(0);
         }});
    for (int type :
         {GamePlay::kWaveWon, GamePlay::kWaveLost, GamePlay::kBossWon, GamePlay::kBossLost})
        states["GameResultWindow"].push_back(
            {"for result " + std::to_string(type), [type](eng::GameObject& w) {
                 auto* result = w.GetComponent<GameResultWindow>();
                 result->OnShow();  // as when shown again
                 result->ShowPanel(type, "123456789");
             }});
    for (const std::string& lang : GameLocalizationWrap::ShippedLanguages())
        ASSERT_TRUE(GameLocalizationWrap::LoadLanguageResource(lang)) << lang;
    for (Size s : kSizes)
        for (float scale : {1.f, 1.25f, 1.5f}) {
            Resize(s);
            eng::Text::SetTextScale(scale);
            for (const std::string& lang : GameLocalizationWrap::ShippedLanguages()) {
                GameLocalizationWrap::SelectLanguage(lang);
                for (const std::string& name : windows) {
                    const std::string where = name + " in " + lang + " at " +
                                              std::to_string(int(scale * 100)) + "% text on " +
                                              std::to_string(s.w) + "x" + std::to_string(s.h);
                    const bool shown = Find("UIRoot/" + name) != nullptr;  // the main screen
                    auto open = [&] {
                        if (shown) return eng::Handle<eng::GameObject>(Find("UIRoot/" + name));
                        eng::GameObject* made =
                            eng::TemplateLoader::Instantiate("UI/" + name, &root->transform());
                        made->SetName(name);
                        if (auto* d = made->GetComponent<DialogWindow>()) {
                            // A question with both answers, as the loot offer asks it.
                            d->msg = GameLocalizationWrap::Get("Loot3Tip");
                            d->cancelFunc = [] {};
                        }
                        if (auto* w = made->GetComponent<UIWindow>()) w->OnShow();
                        return eng::Handle<eng::GameObject>(made);
                    };
                    eng::Handle<eng::GameObject> go = open();
                    Frames(1);
                    Frames(1, 1.3f);  // the opening animations end
                    if (!shown && (!go || go->destroyPending())) {
                        // A window that closes itself by then is looked at while it shows.
                        if (go) scene.Destroy(go.Get());
                        Frames(1);
                        go = open();
                        Frames(1);
                        Frames(1, 0.5f);
                    }
                    auto check = [&](const std::string& at) {
                        const auto bad = OverflowingTexts(*go.Get());
                        EXPECT_TRUE(bad.empty()) << at << ": " << testing::PrintToString(bad);
                        // The title bar shows over the main screen and over the windows
                        // that keep the totals in sight.
                        std::vector<std::string> drawnTogether{name, "TitleButtonPanel"};
                        if (name == "TitleButtonPanel") drawnTogether = {"GameMainWindow", name};
                        std::string overlaps;
                        for (const std::string& o : Overlaps(scene, drawnTogether, s))
                            overlaps += "\n  " + o;
                        EXPECT_TRUE(overlaps.empty()) << at << ":" << overlaps;
                    };
                    if (go && !go->destroyPending()) {
                        check(where);
                        for (const auto& [what, show] : states[name]) {
                            show(*go.Get());
                            Frames(1);
                            Frames(1, 1.3f);
                            if (go && !go->destroyPending()) check(where + " " + what);
                        }
                    }
                    if (go && !shown) scene.Destroy(go.Get());
                    Frames(1);
                }
            }
        }
    eng::Text::SetTextScale(1);
}

// The check itself, on a small window: a text into a sibling icon or another text is caught,
// the ways a text is meant to sit on a picture are not.
TEST_F(LayoutFixture, TheOverlapCheckTellsRunningIntoFromSittingOn) {
    Resize({450, 800});
    struct Case {
        const char* what;
        bool caught;
        std::function<void(eng::GameObject&)> build;
    };
    auto picture = [&](eng::GameObject& parent, const char* name, eng::Vec2 at, eng::Vec2 size,
                       const char* sprite = "art/ui/coin") {
        eng::GameObject* go = MakeRect(name, size, &parent.transform());
        go->GetComponent<eng::RectTransform>()->SetAnchoredPosition(at);
        go->AddComponent<eng::Image>()->sprite = sprite;
        return go;
    };
    auto label = [&](eng::GameObject& parent, const char* name, eng::Vec2 at, eng::Vec2 size,
                     const char* text, eng::TextAnchor align = eng::TextAnchor::MiddleCenter) {
        eng::GameObject* go = MakeRect(name, size, &parent.transform());
        go->GetComponent<eng::RectTransform>()->SetAnchoredPosition(at);
        auto* t = go->AddComponent<eng::Text>();
        t->text = text;
        t->alignment = align;
        return go;
    };
    const Case cases[] = {
        {"a price into the coin beside it", true,
         [&](eng::GameObject& w) {
             picture(w, "coin", {-40, 0}, {40, 40});
             label(w, "price", {0, 0}, {100, 40}, "12345");
         }},
        {"a caption onto another", true,
         [&](eng::GameObject& w) {
             label(w, "one", {0, 0}, {200, 40}, "Power");
             label(w, "two", {20, 6}, {200, 40}, "Speed");
         }},
        {"a word and its count with no space between", true,
         [&](eng::GameObject& w) {
             label(w, "word", {-50, 0}, {100, 40}, "Wave", eng::TextAnchor::MiddleRight);
             label(w, "count", {50, 0}, {100, 40}, "1/3", eng::TextAnchor::MiddleLeft);
         }},
        {"an icon drawn over a text", true,
         [&](eng::GameObject& w) {
             label(w, "price", {0, 0}, {100, 40}, "12");
             picture(w, "coin", {0, 0}, {120, 60});
         }},
        {"a label on its button", false,
         [&](eng::GameObject& w) {
             label(*picture(w, "button", {0, 0}, {200, 80}, "art/ui/dialog_button_green"), "label",
                   {0, 0}, {180, 60}, "Claim");
         }},
        {"a count on a badge drawn before it", false,
         [&](eng::GameObject& w) {
             picture(w, "badge", {0, 0}, {120, 60}, "art/ui/main_badge");
             label(w, "count", {0, 0}, {100, 40}, "99");
         }},
        {"a count over the fill of its bar", false,
         [&](eng::GameObject& w) {
             eng::GameObject* bar = picture(w, "bar", {0, 0}, {300, 30}, "art/ui/bar_frame");
             picture(*bar, "fill", {-75, 0}, {150, 24}, "art/ui/bar_fill");
             label(*bar, "count", {0, 0}, {300, 30}, "5/10");
         }},
        {"a title over the glow behind it", false,
         [&](eng::GameObject& w) {
             picture(w, "glow", {0, -60}, {200, 200}, "art/ui/reward_glow");
             label(w, "title", {0, 40}, {300, 40}, "Reward");
         }},
        {"a level on a tag over a portrait's corner", false,
         [&](eng::GameObject& w) {
             picture(w, "portrait", {0, 0}, {100, 100});
             label(*picture(w, "tag", {-50, -50}, {56, 34}, "art/ui/main_tag"), "level", {0, 0},
                   {52, 30}, "37");
         }},
        {"a shade over a button that cannot be used", false,
         [&](eng::GameObject& w) {
             label(w, "price", {0, 0}, {100, 40}, "12");
             picture(w, "shade", {0, 0}, {150, 70}, "art/ui/main_button_dim");
         }},
    };
    for (const Case& c : cases) {
        eng::GameObject* w = MakeRect("Probe", {640, 1136});
        c.build(*w);
        Frames(1);
        EXPECT_EQ(!Overlaps(scene, {"Probe"}, {450, 800}).empty(), c.caught) << c.what;
        scene.DestroyImmediate(w);
    }
}
