#include "UiTestSupport.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace uitest;

namespace {

struct LayoutFixture : UiFixture {
    GameObject* list = nullptr;
    VerticalLayoutGroup* group = nullptr;
    LayoutFixture() {
        list = Node("list", nullptr, {300, 500});
        group = Add<VerticalLayoutGroup>(list);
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
        return {local.x + r.x - p.x, p.yMax() - (local.y + r.yMax()), r.w, r.h};
    }
};

}  // namespace

TEST_F(LayoutFixture, StacksFixedRowsWithPaddingSpacingAndAlignment) {
    group->childControlWidth = group->childControlHeight = false;
    group->childForceExpandWidth = group->childForceExpandHeight = false;
    RectTransform* a = Row("a", {100, 50});
    RectTransform* hidden = Row("hidden", {100, 50});
    hidden->gameObject().SetActive(false);
    RectTransform* b = Row("b", {200, 30});
    RectTransform* ignored = Row("ignored", {10, 10});
    Add<LayoutElement>(&ignored->gameObject())->ignoreLayout = true;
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
    const float textHeight = TextMetrics::LineHeight({20, false, 0, 0}) * 2;
    EXPECT_NEAR(list->GetComponent<RectTransform>()->rect().h, 5 + 3 * 70 + textHeight + 3 * 4 + 15,
                1e-2);
    EXPECT_NEAR(text->gameObject().GetComponent<RectTransform>()->rect().h, textHeight, 1e-2);
}
