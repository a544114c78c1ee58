/*
 * Checks how a canvas fits its layout to the screen and what it draws. The scaling tests set a
 * screen size, run UpdateLayout or a whole frame, and then read the scale factor and the size in
 * canvas units. The drawing tests build a small tree under the fixture's root and compare the
 * recorded draw operations with the expected order, alpha and clip. The last tests use the shared
 * pass list, which a canvas enters when active and leaves when disabled.
 */
#include "UiTestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"

using namespace uitest;

namespace {

// One screen with its expected result. A match of 0 takes the scale from the width and 1 from the
// height, and the size is the screen divided by that scale.
struct ScalerCase {
    int w, h;
    float match;
    float scale;
    Vec2 size;  // canvas units
};

const ScalerCase kScaler[] = {
    {450, 800, 0, 0.703125f, {640, 1137.7778f}},
    {1080, 2340, 0, 1.6875f, {640, 1386.6667f}},
    {640, 1136, 0, 1, {640, 1136}},
    // Matching the height instead: the width follows.
    {1080, 2340, 1, 2340.f / 1136.f, {1080 * 1136.f / 2340.f, 1136}},
};

}  // namespace

TEST_F(UiFixture, ScalerMapsTheReferenceLayoutToTheScreen) {
    for (const ScalerCase& c : kScaler) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
        engine.SetScreenSize(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        // Scale and size are results of a layout, so they are read after this call and not
        // straight after the screen changes.
        canvas->UpdateLayout();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4);
        ExpectNear(canvas->size(), c.size, 1e-2f);
        // World positions are screen pixels: the canvas covers the screen exactly.
        Vec2 corners[4];
        // Corner 0 is the bottom left and corner 2 the top right, so these two fix the whole
        // rectangle.
        root->GetComponent<RectTransform>()->GetWorldCorners(corners);
        ExpectNear(corners[0], {0, 0}, 1e-2f);
        ExpectNear(corners[2], {float(c.w), float(c.h)}, 1e-2f);
    }
}

// Expand uses the smaller of the two ratios, so neither side of the reference is cut off. For 390
// x 844 they are 390 / 640 = 0.609 and 844 / 1136 = 0.743, so the width decides. For 1280 x 720
// they are 2 and 0.634, so the height decides. Shrink takes the larger, which is 2 for that same
// screen.
TEST_F(UiFixture, ExpandKeepsTheWholeReferenceOnEveryScreenShape) {
    struct Case {
        int w, h;
        float scale;
        Vec2 size;
    };
    const Case cases[] = {
        {450, 800, 0.703125f, {640, 1137.7778f}},       // a hair taller: the width fits
        {390, 844, 0.609375f, {640, 1385.0256f}},       // tall: the extra is height
        {1280, 720, 720.f / 1136, {2019.5555f, 1136}},  // wide: the height fits
        {800, 600, 600.f / 1136, {1514.6666f, 1136}},
        {1, 1, 1.f / 1136, {1136, 1136}},  // tiny but finite
    };
    canvas->screenMatchMode = Canvas::ScreenMatchMode::Expand;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        engine.SetScreenSize(c.w, c.h);
        canvas->UpdateLayout();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5);
        ExpectNear(canvas->size(), c.size, 0.05f);
    }
    // Shrink covers the screen with the reference instead; a screen of no size keeps 1.
    EXPECT_FLOAT_EQ(
        Canvas::ComputeScaleFactor({1280, 720}, {640, 1136}, Canvas::ScreenMatchMode::Shrink, 0),
        2);
    // With a width of 0 the smaller ratio would be 0, and dividing the screen by it would give no
    // finite canvas size.
    EXPECT_FLOAT_EQ(
        Canvas::ComputeScaleFactor({0, 720}, {640, 1136}, Canvas::ScreenMatchMode::Expand, 0), 1);
}

// The reference resolution plays no part in this mode: 800 x 600 at a factor of 2 is 400 x 300
// units.
TEST_F(UiFixture, ConstantPixelSizeKeepsItsFactor) {
    canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 2;
    engine.SetScreenSize(800, 600);
    canvas->UpdateLayout();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
    ExpectNear(canvas->size(), {400, 300});
}

TEST_F(UiFixture, ScreenResizeIsPickedUpByTheNextLayout) {
    GameObject* topBar = Node("bar", nullptr, {0, 100});
    auto* rt = topBar->GetComponent<RectTransform>();
    // The anchors span the top edge, so a width of 0 in the node's size means exactly as wide as
    // the parent.
    rt->SetAnchors({0, 1}, {1, 1});
    // With the pivot on the top edge, an anchored position of 0 puts the bar's top on the anchor
    // line at any screen height.
    rt->SetPivot({0.5f, 1});
    rt->SetAnchoredPosition({0, 0});
    engine.SetScreenSize(1080, 2340);
    // An ordinary frame has to notice the new size, as the test does not call UpdateLayout itself.
    Frame();
    // Still at the top edge of the taller screen.
    EXPECT_NEAR(rt->WorldBounds().yMax(), 2340, 1e-2);
    EXPECT_NEAR(rt->WorldBounds().w, 1080, 1e-2);
}

TEST_F(UiFixture, DrawsInHierarchyOrderWithGroupAlphaAndClipping) {
    auto* bg = Add<Image>(Node("bg", nullptr, {640, 1136}));
    bg->sprite = "art/bg";
    GameObject* panel = Node("panel", nullptr, {300, 300});
    Add<Image>(panel)->sprite = "art/panel";
    auto* group = Add<CanvasGroup>(panel);
    // The group's alpha applies to the panel's own image as well as to its children.
    group->alpha = 0.5f;
    Add<Mask>(panel);
    auto* icon = Add<Image>(Node("icon", panel, {50, 50}));
    icon->sprite = "art/icon";
    icon->color = {1, 0, 0, 0.8f};
    // The row spans 375 to 425 above the centre while the panel ends at 150, so it lies wholly
    // outside the clip and is left out of the drawing.
    Add<Image>(Node("hiddenRow", panel, {50, 50}, {0, 400}))->sprite =
        "art/offscreen";  // outside the mask
    GameObject* off = Node("inactive", panel);
    Add<Image>(off)->sprite = "art/inactive";
    off->SetActive(false);
    Add<Image>(Node("top", nullptr, {10, 10}))->sprite = "art/top";  // later sibling: drawn last

    RecordingDrawContext dc = Draw();
    EXPECT_EQ(dc.Drawn(), (std::vector<std::string>{"art/bg", "art/panel", "art/icon", "art/top"}));
    int pushes = 0;
    for (const DrawOp& op : dc.ops) {
        if (op.texture == "art/icon") {
            EXPECT_NEAR(op.color.a, 0.4f, 1e-5);  // 0.8 x group 0.5
        }
        if (op.texture == "art/panel") {
            EXPECT_NEAR(op.color.a, 0.5f, 1e-5);
        }
        if (op.kind == DrawOp::PushClip) {
            pushes++;
            // The panel is 300 wide and centred at x = 320, so the clip starts at 170.
            EXPECT_NEAR(op.clip.x, 320 - 150, 1e-3);
            EXPECT_NEAR(op.clip.w, 300, 1e-3);
        }
    }
    EXPECT_EQ(pushes, 1);
    EXPECT_EQ(dc.ops.back().kind, DrawOp::Quad);  // the clip was popped before "top"
}

TEST_F(UiFixture, MaskCanHideItsOwnGraphic) {
    GameObject* view = Node("view", nullptr, {200, 200});
    Add<Image>(view)->sprite = "art/mask";
    // The mask's image disappears from the output while the child is still drawn.
    Add<Mask>(view)->showMaskGraphic = false;
    Add<Image>(Node("row", view, {50, 50}))->sprite = "art/row";
    EXPECT_EQ(Draw().Drawn(), (std::vector<std::string>{"art/row"}));
}

TEST_F(UiFixture, NestedCanvasWithOwnSortingIsItsOwnPass) {
    GameObject* popup = Node("popup", nullptr, {100, 100});
    auto* nested = Add<Canvas>(popup);
    // This takes the popup out of the parent's drawing. It appears when its own DrawCanvas is
    // called, and sortingOrder gives the place of that pass.
    nested->overrideSorting = true;
    nested->sortingOrder = 5;
    Add<Image>(popup)->sprite = "art/popup";
    Add<Image>(Node("below", nullptr, {100, 100}))->sprite = "art/below";
    EXPECT_EQ(Draw().Drawn(), (std::vector<std::string>{"art/below"}));
    RecordingDrawContext dc;
    nested->DrawCanvas(dc);
    EXPECT_EQ(dc.Drawn(), (std::vector<std::string>{"art/popup"}));
    EXPECT_EQ(nested->CanvasSortOrder(), 5);
    auto& passes = CanvasPassList::Current().passes;
    EXPECT_NE(std::find(passes.begin(), passes.end(), nested), passes.end());
    // Having its own sorting does not make a nested canvas a root.
    EXPECT_FALSE(nested->isRootCanvas());
}

TEST_F(UiFixture, CanvasLeavesThePassListWhenDisabled) {
    // Held by reference, so the second search sees the list as it is after the change.
    auto& passes = CanvasPassList::Current().passes;
    // Without this check the test would also pass if the canvas had never been in the list.
    ASSERT_NE(std::find(passes.begin(), passes.end(), canvas), passes.end());
    root->SetActive(false);
    EXPECT_EQ(std::find(passes.begin(), passes.end(), canvas), passes.end());
}
