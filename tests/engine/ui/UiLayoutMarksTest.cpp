#include "UiTestSupport.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace uitest;

namespace {

// Two panels and a list side by side: panel a holds a chain of rectangles stretched inside
// each other, panel b two fixed children, the list three rows sized by layout elements.
struct MarksFixture : UiFixture {
    GameObject *a = nullptr, *a1 = nullptr, *a2 = nullptr, *a3 = nullptr;
    GameObject *b = nullptr, *b1 = nullptr, *b2 = nullptr;
    GameObject* list = nullptr;
    LayoutElement* rows[3] = {};

    MarksFixture() {
        a = Node("a", nullptr, {200, 200}, {-200, 300});
        a1 = Stretched("a1", a, {-20, -20});
        a2 = Stretched("a2", a1, {-10, -10});
        a3 = Stretched("a3", a2, {0, -30});
        b = Node("b", nullptr, {200, 200}, {200, 300});
        b1 = Node("b1", b, {50, 50}, {-40, 0});
        b2 = Node("b2", b, {50, 50}, {40, 0});
        list = Node("list", nullptr, {300, 400}, {0, -200});
        auto* group = Add<VerticalLayoutGroup>(list);
        group->childForceExpandHeight = false;
        group->spacing = 5;
        for (int i = 0; i < 3; ++i) {
            rows[i] = Add<LayoutElement>(Node("row" + std::to_string(i), list, {100, 10}));
            rows[i]->preferredHeight = 40;
        }
        Frame();
    }
    GameObject* Stretched(const std::string& name, GameObject* parent, Vec2 inset) {
        GameObject* go = Node(name, parent, inset);
        Rt(go)->SetAnchors({0, 0}, {1, 1});
        return go;
    }
    static RectTransform* Rt(GameObject* go) { return go->GetComponent<RectTransform>(); }
    // Screen corners of everything below the canvas, in tree order.
    std::vector<Vec2> Corners() const {
        std::vector<RectTransform*> all;
        root->GetComponentsInChildren(all);
        std::vector<Vec2> out;
        for (RectTransform* rt : all) {
            Vec2 c[4];
            rt->GetWorldCorners(c);
            out.insert(out.end(), c, c + 4);
        }
        return out;
    }
    // Lays out the frame's changes; expects what a layout of the whole tree would give.
    uint64_t FrameLayingOut() {
        const uint64_t before = UiLayoutMarks::RectsLaidOut();
        Frame();
        const uint64_t count = UiLayoutMarks::RectsLaidOut() - before;
        const std::vector<Vec2> after = Corners();
        canvas->UpdateLayout();
        EXPECT_EQ(Corners(), after);
        return count;
    }
};

}  // namespace

TEST_F(MarksFixture, AChangeLaysOutTheSubtreeItReachesAndNothingBeside) {
    struct Case {
        const char* what;
        std::function<void()> change;
        uint64_t laidOut;  // rectangles
    };
    const Case cases[] = {
        {"deep in a chain: it and what hangs below",
         [&] {
             Rt(a2)->SetSizeDelta({-14, -14});
         },
         2},
        {"a leaf beside untouched siblings",
         [&] {
             Rt(b1)->SetSizeDelta({60, 60});
         },
         1},
        {"a parent resize reaches every stretched child",
         [&] {
             Rt(a)->SetSizeDelta({240, 220});
         },
         4},
        // The group and the rows it moved or resized (rows above keep their place).
        {"a row of a list", [&] { rows[1]->preferredHeight = 70; }, 2},
        {"a row shown again", [&] { rows[2]->gameObject().SetActive(true); }, 2},
        {"a fixed child only moves",
         [&] {
             Rt(b2)->SetAnchoredPosition({30, 10});
         },
         1},
        {"nothing changed", [] {}, 0},
    };
    rows[2]->gameObject().SetActive(false);
    canvas->UpdateLayout();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Vec2> before = Corners();
        c.change();
        EXPECT_EQ(FrameLayingOut(), c.laidOut);
        if (c.laidOut > 0) {
            EXPECT_NE(Corners(), before);
        }
    }
    const Rect inner = Rt(a3)->rect();
    EXPECT_NEAR(inner.w, 240 - 20 - 14, 1e-3);  // the resize reached the deepest child
    EXPECT_NEAR(inner.h, 220 - 20 - 14 - 30, 1e-3);
}

TEST_F(MarksFixture, ATransformMovedByOthersIsPlacedAsAWholeLayoutWouldPlaceIt) {
    // Anchored to a corner the position goes through a sum with the anchor that rounds.
    GameObject* moved = Node("moved", b, {20, 20});
    Rt(moved)->SetAnchors({1, 1}, {1, 1});
    canvas->UpdateLayout();
    const float x = 0.1f, ref = 100;
    ASSERT_NE((x - ref) + ref, x);
    moved->transform().SetLocalPosition({x, 0, 0});
    // A row of the list pushed off its place by hand goes back on the next layout.
    rows[0]->transform().SetLocalPosition({500, 500, 0});
    Rt(a2)->SetSizeDelta({-12, -12});  // something else asks for a layout
    FrameLayingOut();
    EXPECT_EQ(moved->transform().localPosition().x, (x - ref) + ref);
    EXPECT_NE(rows[0]->transform().localPosition().x, 500);
}

TEST_F(MarksFixture, APassThatLeavesTheTreeUnsettledIsFinishedByTheNextLayout) {
    // The group reads the text row's height before its fitter grows it: one pass is not enough.
    auto* group = list->GetComponent<VerticalLayoutGroup>();
    group->childControlHeight = false;
    GameObject* textRow = Node("textRow", list, {100, 10});
    textRow->transform().SetAsFirstSibling();
    auto* text = Add<Text>(textRow);
    text->text = "one\ntwo";
    text->fontSize = 20;
    Add<ContentSizeFitter>(textRow)->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Frame();
    const Vec2 firstPass = rows[0]->transform().localPosition().xy();
    Rt(b1)->SetSizeDelta({70, 70});  // an unrelated change
    FrameLayingOut();
    EXPECT_NE(rows[0]->transform().localPosition().xy(), firstPass);
}

TEST_F(MarksFixture, ObjectsJoiningLeavingOrReorderedAreFoundWithoutBeingReported) {
    GameObject* extra = Node("extra", nullptr, {30, 30});
    extra->transform().SetParent(&list->transform());  // from the canvas into the list
    FrameLayingOut();
    rows[2]->transform().SetAsFirstSibling();
    FrameLayingOut();
    extra->transform().SetParent(&b->transform());
    FrameLayingOut();
    scene().Destroy(&rows[1]->gameObject());
    FrameLayingOut();
}
