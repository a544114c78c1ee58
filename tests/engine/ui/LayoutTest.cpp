/*
 * Lays out small canvas trees and checks the resulting rectangles against sums worked out by hand,
 * then checks when layout runs at all. Each test builds or alters a tree, lets a frame run the
 * layout, and only then reads rectangles. The numeric tests cover a vertical group's stacking,
 * stretching and fitting to content. The last two compare screen corners and a pass counter, to
 * show that a change is laid out in its own frame and that idle frames cost no pass.
 */
#include "UiTestSupport.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiState.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace uitest;

namespace {

struct LayoutFixture : UiFixture {
    GameObject* list = nullptr;
    VerticalLayoutGroup* group = nullptr;
    LayoutFixture() {
        list = Node("list", nullptr, {300, 500});
        group = Add<VerticalLayoutGroup>(list);
        // The order is left, right, top, bottom: the tests below expect the first row at x 10 and
        // y 5, and an inner area of 300 - 10 - 20 = 270 by 500 - 5 - 15 = 480.
        group->padding = {10, 20, 5, 15};
        group->spacing = 4;
    }
    RectTransform* Row(const std::string& name, Vec2 size) {
        return Node(name, list, size)->GetComponent<RectTransform>();
    }
    // The row's rectangle relative to the list's top-left corner (y downwards).
    static Rect FromTopLeft(RectTransform* rt, RectTransform* parent) {
        const Rect p = parent->rect();
        const Vec2 local = rt->transform().localPosition().xy();
        const Rect r = rt->rect();
        // Local positions have y upwards, so the row's top is subtracted from the list's top. With
        // centred pivots, a 50-high row at local y 220 has its top at 245; the list's top is at
        // 250, which gives 5.
        return {local.x + r.x - p.x, p.yMax() - (local.y + r.yMax()), r.w, r.h};
    }
};

}  // namespace

TEST_F(LayoutFixture, StacksFixedRowsWithPaddingSpacingAndAlignment) {
    // With control and forced expansion both off, the group only positions the rows, so the sizes
    // given to Row can be used directly in the sums.
    group->childControlWidth = group->childControlHeight = false;
    group->childForceExpandWidth = group->childForceExpandHeight = false;
    RectTransform* a = Row("a", {100, 50});
    RectTransform* hidden = Row("hidden", {100, 50});
    // An inactive row takes neither height nor spacing: b is expected right after a, at 5 + 50 + 4
    // = 59.
    hidden->gameObject().SetActive(false);
    RectTransform* b = Row("b", {200, 30});
    RectTransform* ignored = Row("ignored", {10, 10});
    Add<LayoutElement>(&ignored->gameObject())->ignoreLayout = true;
    // Read before the first layout, so the later comparison shows that the group never moved this
    // row.
    const Vec2 ignoredPos = ignored->transform().localPosition().xy();
    RectTransform* listRt = list->GetComponent<RectTransform>();

    Frame();
    Rect ra = FromTopLeft(a, listRt), rb = FromTopLeft(b, listRt);
    EXPECT_NEAR(ra.x, 10, 1e-3);
    EXPECT_NEAR(ra.y, 5, 1e-3);
    EXPECT_NEAR(rb.y, 5 + 50 + 4, 1e-3);
    EXPECT_NEAR(rb.w, 200, 1e-3);  // sizes left alone
    ExpectNear(ignored->transform().localPosition().xy(), ignoredPos);

    group->childAlignment = TextAnchor::MiddleCenter;
    Frame();
    ra = FromTopLeft(a, listRt);
    rb = FromTopLeft(b, listRt);
    // Inner area 270 x 480 starting at (10, 5); the block is 84 high.
    EXPECT_NEAR(ra.x, 10 + (270 - 100) / 2.f, 1e-3);
    // The 84 is 50 + 4 + 30, the two rows that count and the gap between them, so a starts at 5 +
    // 198 = 203.
    EXPECT_NEAR(ra.y, 5 + (480 - 84) / 2.f, 1e-3);
    EXPECT_NEAR(rb.x, 10 + (270 - 200) / 2.f, 1e-3);
}

TEST_F(LayoutFixture, ControlledChildrenStretchAcrossAndShareTheSpareHeight) {
    group->childForceExpandHeight = true;
    RectTransform* a = Row("a", {100, 50});
    Add<LayoutElement>(&a->gameObject())->preferredHeight = 60;
    RectTransform* b = Row("b", {100, 50});
    Add<LayoutElement>(&b->gameObject())->preferredHeight = 100;
    RectTransform* fixed =
        Row("fixed", {80, 40});  // says nothing: stretched across, keeps its height
    Frame(3);                    // no growth from frame to frame
    RectTransform* listRt = list->GetComponent<RectTransform>();
    // Inner height 480: 60 + 100 + 40 + 2 x 4 = 208, spare 272 shared by three.
    const float share = (480 - 208) / 3.f;
    EXPECT_NEAR(a->rect().w, 270, 1e-3);
    EXPECT_NEAR(a->rect().h, 60 + share, 1e-3);
    EXPECT_NEAR(b->rect().h, 100 + share, 1e-3);
    // This row counts as one of the three sharers, yet its own rectangle does not grow: the share
    // is 272 / 3, about 90.67, and only a and b take it into their heights.
    EXPECT_NEAR(fixed->rect().h, 40, 1e-3);
    EXPECT_NEAR(fixed->rect().w, 270, 1e-3);
    EXPECT_NEAR(FromTopLeft(b, listRt).y, 5 + 60 + share + 4, 1e-3);
}

TEST_F(LayoutFixture, ContentSizeFitterTakesThePreferredHeight) {
    group->childForceExpandHeight = false;
    auto* fitter = Add<ContentSizeFitter>(list);
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i)
        Add<LayoutElement>(&Row("r" + std::to_string(i), {100, 10})->gameObject())
            ->preferredHeight = 70;
    auto* text = Add<Text>(Node("text", list, {100, 10}));
    text->text = "one\ntwo";
    text->fontSize = 20;
    Frame();
    // The string has two lines, and the size passed here has to match the fontSize set above.
    const float textHeight = TextMetrics::LineHeight({20, false}) * 2;
    // Four rows have three gaps, so the expected height is 5 + 210 + 12 + 15 = 242 plus the text.
    EXPECT_NEAR(list->GetComponent<RectTransform>()->rect().h, 5 + 3 * 70 + textHeight + 3 * 4 + 15,
                1e-2);
    EXPECT_NEAR(text->gameObject().GetComponent<RectTransform>()->rect().h, textHeight, 1e-2);
}

namespace {

// A fitted stack of a text, a row sized by a layout element and a fixed row, beside a panel
// with a child pinned to its top-left corner: every input of the layout is in reach.
struct ChangeFixture : LayoutFixture {
    ContentSizeFitter* fitter = nullptr;
    Text* text = nullptr;
    LayoutElement* element = nullptr;
    RectTransform* fixed = nullptr;
    GameObject* panel = nullptr;
    RectTransform* pinned = nullptr;
    ChangeFixture() {
        group->childForceExpandHeight = false;
        fitter = Add<ContentSizeFitter>(list);
        fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        text = Add<Text>(Node("text", list, {100, 10}));
        text->text = "one";
        element = Add<LayoutElement>(&Row("sized", {100, 10})->gameObject());
        element->preferredHeight = 40;
        fixed = Row("fixed", {100, 30});
        panel = Node("panel", nullptr, {200, 200}, {0, 300});
        pinned = Node("pinned", panel, {20, 20})->GetComponent<RectTransform>();
        pinned->SetAnchors({0, 1}, {0, 1});
        pinned->SetAnchoredPosition({10, -10});
        // Settles the tree before a test starts, so corners and pass counts read afterwards
        // reflect only that test's changes.
        Frame();
    }
    // Screen corners of everything below the canvas, in tree order.
    std::vector<Vec2> Corners() const {
        std::vector<Vec2> out;
        std::vector<RectTransform*> all;
        root->GetComponentsInChildren(all);
        for (RectTransform* rt : all) {
            // Hidden and dying objects are left out, so hiding or destroying one shortens the
            // list, which alone makes it differ from an earlier one.
            if (!rt->gameObject().activeInHierarchy() || rt->gameObject().destroyPending())
                continue;
            Vec2 c[4];
            rt->GetWorldCorners(c);
            out.insert(out.end(), c, c + 4);
        }
        return out;
    }
    // The counter is a running total, so only the difference between two readings means anything.
    uint64_t Passes() const { return UiState::Current().layoutPasses; }
};

}  // namespace

TEST_F(ChangeFixture, EveryKindOfChangeIsLaidOutInTheFrameItHappens) {
    RectTransform* panelRt = panel->GetComponent<RectTransform>();
    RectTransform* listRt = list->GetComponent<RectTransform>();
    LayoutElement* added = nullptr;
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases run in order on one tree and build on each other: "shown" needs "hidden", "moved
    // back" needs "reparented", and the two cases after "component added" use the pointer it
    // stores. Reordering or removing one can break those that follow.
    const Case cases[] = {
        {"size",
         [&] {
             panelRt->SetSizeDelta({260, 240});
         }},
        {"anchors",
         [&] {
             panelRt->SetAnchors({0, 0}, {0.5f, 0.5f});
         }},
        {"pivot",
         [&] {
             listRt->SetPivot({0, 1});
         }},
        {"position",
         [&] {
             pinned->SetAnchoredPosition({30, -40});
         }},
        {"hidden", [&] { text->gameObject().SetActive(false); }},
        {"shown", [&] { text->gameObject().SetActive(true); }},
        {"child added",
         [&] {
             Row("added", {100, 25});
         }},
        {"child destroyed", [&] { scene().Destroy(&fixed->gameObject()); }},
        {"reparented", [&] { element->transform().SetParent(&panel->transform()); }},
        {"moved back", [&] { element->transform().SetParent(&list->transform()); }},
        {"sibling order", [&] { element->transform().SetAsFirstSibling(); }},
        {"text", [&] { text->text = "one\ntwo\nthree"; }},
        {"font size", [&] { text->fontSize = 40; }},
        {"element", [&] { element->preferredHeight = 75; }},
        {"component added",
         [&] {
             added = Add<LayoutElement>(&text->gameObject());
             added->minHeight = 300;
         }},
        {"its field", [&] { added->minHeight = 250; }},
        {"component disabled", [&] { added->SetEnabled(false); }},
        {"spacing", [&] { group->spacing = 12; }},
        {"padding", [&] { group->padding.top = 30; }},
        {"fitter", [&] { fitter->verticalFit = ContentSizeFitter::FitMode::MinSize; }},
        {"screen", [&] { engine.SetScreenSize(800, 1000); }},
        {"scaler",
         [&] {
             canvas->referenceResolution = {800, 1200};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Vec2> before = Corners();
        c.change();
        Frame();
        const std::vector<Vec2> after = Corners();
        // Without this check, a change with no effect would pass the comparison below trivially.
        EXPECT_NE(after, before);  // the change moved something
        // An explicit layout serves as the reference: if the frame had missed part of the change,
        // the corners would shift here.
        canvas->UpdateLayout();
        EXPECT_EQ(Corners(), after);  // and the frame had laid it out already
    }
}

TEST_F(ChangeFixture, AFrameWithoutChangesDoesNotLayOut) {
    Frame();
    const uint64_t settled = Passes();
    Frame(5);
    EXPECT_EQ(Passes(), settled);
    // Nothing is sized by the panel's texts, a colour or a turn on screen.
    auto* label = Add<Text>(&pinned->gameObject());
    label->text = "a";
    Frame();
    // The baseline is taken after a frame, so the cost of adding the label is not charged to the
    // edits that follow.
    const uint64_t withLabel = Passes();
    label->text = "a longer label";
    label->color = {1, 0, 0, 1};
    panel->transform().SetLocalRotationZ(10);
    Frame(3);
    EXPECT_EQ(Passes(), withLabel);
    // A change is laid out once, not in every frame after it.
    element->preferredHeight = 55;
    Frame(3);
    // Exactly one more pass over three frames: zero would mean the change was missed, three that
    // it was never marked as done.
    EXPECT_EQ(Passes(), withLabel + 1);
}
