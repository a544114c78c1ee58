#include "UiTestSupport.h"

using namespace uitest;

namespace {

struct RectCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    Rect expectRect;   // local
    Vec2 expectLocal;  // transform local position
};

// Parent: 400 x 300 with its pivot at the centre, so its rect is (-200, -150, 400, 300).
const RectCase kCases[] = {
    {"centred",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {100, 50},
     {10, 20},
     {-50, -25, 100, 50},
     {10, 20}},
    {"top-left corner, pivot top-left",
     {0, 1},
     {0, 1},
     {0, 1},
     {80, 40},
     {5, -5},
     {0, -40, 80, 40},
     {-195, 145}},
    {"bottom-right, pivot bottom-right",
     {1, 0},
     {1, 0},
     {1, 0},
     {80, 40},
     {0, 0},
     {-80, 0, 80, 40},
     {200, -150}},
    {"stretched with insets",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {-20, -40},
     {0, 0},
     {-190, -130, 380, 260},
     {0, 0}},
    {"stretched across the top",
     {0, 1},
     {1, 1},
     {0.5f, 1},
     {0, 60},
     {0, -10},
     {-200, -60, 400, 60},
     {0, 140}},
};

struct RectFixture : UiFixture {
    GameObject* parent = nullptr;
    RectFixture() { parent = Node("parent", nullptr, {400, 300}); }
    RectTransform* Child(const RectCase& c) {
        GameObject* go = scene().CreateGameObject(c.what, &parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchored);
        return rt;
    }
};

}  // namespace

TEST_F(RectFixture, AnchorsAndPivotPlaceTheRectangle) {
    for (const RectCase& c : kCases) {
        SCOPED_TRACE(c.what);
        RectTransform* rt = Child(c);
        const Rect r = rt->rect();
        EXPECT_NEAR(r.x, c.expectRect.x, 1e-3);
        EXPECT_NEAR(r.y, c.expectRect.y, 1e-3);
        EXPECT_NEAR(r.w, c.expectRect.w, 1e-3);
        EXPECT_NEAR(r.h, c.expectRect.h, 1e-3);
        ExpectNear(rt->transform().localPosition().xy(), c.expectLocal);
        ExpectNear(rt->anchoredPosition(), c.anchored);
    }
}

TEST_F(RectFixture, OffsetsAreTheCornersRelativeToTheAnchors) {
    RectTransform* rt = Child(kCases[3]);  // stretched, 10 / 20 insets
    ExpectNear(rt->offsetMin(), {10, 20});
    ExpectNear(rt->offsetMax(), {-10, -20});
    rt->SetOffsetMin({30, 0});
    rt->SetOffsetMax({0, -50});
    const Rect r = rt->rect();
    EXPECT_NEAR(r.w, 370, 1e-3);
    EXPECT_NEAR(r.h, 250, 1e-3);
    ExpectNear(rt->offsetMin(), {30, 0});
    ExpectNear(rt->offsetMax(), {0, -50});
    // The rectangle's left edge in the parent is -200 + 30.
    EXPECT_NEAR(rt->transform().localPosition().x + r.x, -170, 1e-3);
}

TEST_F(RectFixture, ParentResizeKeepsTheAnchoredPositionAndMovesWithTheAnchor) {
    RectTransform* corner = Child(kCases[1]);
    RectTransform* stretched = Child(kCases[3]);
    parent->GetComponent<RectTransform>()->SetSizeDelta({600, 500});
    parent->GetComponent<RectTransform>()->ForceUpdate();
    ExpectNear(corner->anchoredPosition(), {5, -5});
    ExpectNear(corner->transform().localPosition().xy(), {-295, 245});
    EXPECT_NEAR(stretched->rect().w, 580, 1e-3);
    EXPECT_NEAR(stretched->rect().h, 460, 1e-3);
}

TEST_F(RectFixture, DirectTransformMovesAreReadBackAsAnchoredPosition) {
    // A tween writes the transform's local position; the rectangle follows and keeps the move
    // when the parent later changes size.
    RectTransform* rt = Child(kCases[1]);
    Vec3 p = rt->transform().localPosition();
    rt->transform().SetLocalPosition({p.x + 30, p.y - 12, p.z});
    ExpectNear(rt->anchoredPosition(), {35, -17});
    parent->GetComponent<RectTransform>()->SetSizeDelta({500, 300});
    Frame();  // the canvas lays out in its late update
    ExpectNear(rt->anchoredPosition(), {35, -17});
    ExpectNear(rt->transform().localPosition().xy(), {-250 + 35, 150 - 17});
}

TEST_F(RectFixture, WorldCornersFollowTheCanvasScale) {
    engine.SetScreenSize(320, 568);  // half the reference: scale 0.5
    canvas->UpdateLayout();
    RectTransform* rt = Child(kCases[0]);
    Vec2 c[4];
    rt->GetWorldCorners(c);
    // Canvas centre at (160, 284); the child's rect (-40..60, -5..45) in canvas units.
    ExpectNear(c[0], {160 - 20, 284 - 2.5f});   // bottom-left
    ExpectNear(c[1], {160 - 20, 284 + 22.5f});  // top-left
    ExpectNear(c[2], {160 + 30, 284 + 22.5f});  // top-right
    ExpectNear(c[3], {160 + 30, 284 - 2.5f});   // bottom-right
    EXPECT_TRUE(rt->ContainsScreenPoint({150, 290}));
    EXPECT_FALSE(rt->ContainsScreenPoint({150, 310}));
}

TEST_F(RectFixture, SizeWithCurrentAnchorsAccountsForTheStretch) {
    RectTransform* rt = Child(kCases[4]);  // stretched horizontally
    rt->SetSizeWithCurrentAnchors(0, 250);
    rt->SetSizeWithCurrentAnchors(1, 90);
    EXPECT_NEAR(rt->rect().w, 250, 1e-3);
    EXPECT_NEAR(rt->sizeDelta().x, -150, 1e-3);
    EXPECT_NEAR(rt->rect().h, 90, 1e-3);
}

TEST_F(RectFixture, AnchoredPositionGivenBeforeAwakeWinsOverTheTransform) {
    // As a template builds it: settings first, Awake after.
    GameObject* go = scene().CreateGameObject("built", &parent->transform());
    scene().BeginConstruct();
    auto* rt = go->AddComponent<RectTransform>();
    go->transform().SetLocalPosition({999, 999, 0});
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetAnchoredPosition({10, 10});
    scene().EndConstruct();
    ExpectNear(go->transform().localPosition().xy(), {-190, -140});
}

TEST_F(RectFixture, AStretchedChildOfASizedParentFillsItUnderAScaledCanvas) {
    engine.SetScreenSize(320, 568);  // scale 0.5
    canvas->UpdateLayout();
    // As a window template builds it: a full-screen window, a sized panel in it, and a
    // stretched child inset by 10 / 20, all set up before they wake.
    scene().BeginConstruct();
    GameObject* window = scene().CreateGameObject("window", &root->transform());
    auto* wrt = window->AddComponent<RectTransform>();
    wrt->SetAnchors({0, 0}, {1, 1});
    wrt->SetSizeDelta({0, 0});
    GameObject* panel = scene().CreateGameObject("panel", &window->transform());
    auto* prt = panel->AddComponent<RectTransform>();
    prt->SetSizeDelta({300, 200});
    prt->SetAnchoredPosition({20, -30});
    GameObject* fill = scene().CreateGameObject("fill", &panel->transform());
    auto* frt = fill->AddComponent<RectTransform>();
    frt->SetAnchors({0, 0}, {1, 1});
    frt->SetSizeDelta({-20, -40});
    scene().EndConstruct();
    Frame();
    const Rect r = frt->rect();
    EXPECT_NEAR(r.w, 280, 1e-3);
    EXPECT_NEAR(r.h, 160, 1e-3);
    ExpectNear(fill->transform().localPosition().xy(), {0, 0});
    // On screen: the panel's centre is the canvas centre moved by (20, -30) canvas units.
    Vec2 c[4];
    frt->GetWorldCorners(c);
    ExpectNear(c[0], {160 + 0.5f * (20 - 140), 284 + 0.5f * (-30 - 80)});
    ExpectNear(c[2], {160 + 0.5f * (20 + 140), 284 + 0.5f * (-30 + 80)});
}
