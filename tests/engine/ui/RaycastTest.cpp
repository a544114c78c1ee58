#include "UiTestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"

using namespace uitest;

namespace {

// Lets the pointer through a rectangular hole, like the tutorial overlay.
struct HoleFilter : Component, ICanvasRaycastFilter {
    Rect hole;
    bool IsRaycastLocationValid(Vec2 p) override { return !hole.Contains(p); }
};

struct RaycastFixture : UiFixture {
    GraphicRaycaster* raycaster() { return root->GetComponent<GraphicRaycaster>(); }
    std::vector<std::string> HitNames(Vec2 p) {
        std::vector<RaycastResult> hits;
        raycaster()->Raycast(p, hits);
        std::vector<std::string> names;
        for (auto& h : hits) names.push_back(h.gameObject->name());
        return names;
    }
    Image* Img(const std::string& name, GameObject* parent = nullptr, Vec2 size = {100, 100},
               Vec2 pos = {}) {
        return Add<Image>(Node(name, parent, size, pos));
    }
};

const Vec2 kCentre{320, 568};

}  // namespace

TEST_F(RaycastFixture, TopmostFirstSkippingNonTargetsAndInactiveObjects) {
    Img("back", nullptr, {400, 400});
    GameObject* card = &Img("card", nullptr, {200, 200})->gameObject();
    Img("badge", card, {20, 20});
    Add<Text>(Node("label", card, {100, 40}))->raycastTarget = false;
    Img("later")->gameObject().SetActive(false);
    auto* disabled = Img("disabled");
    disabled->SetEnabled(false);

    EXPECT_EQ(HitNames(kCentre), (std::vector<std::string>{"badge", "card", "back"}));
    EXPECT_EQ(raycaster()->RaycastTop(kCentre)->name(), "badge");
    EXPECT_EQ(HitNames({320 + 50, 568}).front(), "card");
    EXPECT_EQ(HitNames({320 + 150, 568}), (std::vector<std::string>{"back"}));
    EXPECT_TRUE(HitNames({5, 5}).empty());
    EXPECT_FALSE(EventSystem::IsPointerOverUi({5, 5}));
    EXPECT_TRUE(EventSystem::IsPointerOverUi(kCentre));
}

TEST_F(RaycastFixture, CanvasGroupsMasksAndFiltersHideFromThePointer) {
    Img("back", nullptr, {640, 1136});
    GameObject* ghost = Node("ghost", nullptr, {300, 300});
    Img("ghostImage", ghost);
    auto* group = Add<CanvasGroup>(ghost);
    group->blocksRaycasts = false;
    // A group below that ignores its parents takes the pointer again.
    GameObject* solid = Node("solid", ghost, {50, 50}, {100, 0});
    Img("solidImage", solid);
    Add<CanvasGroup>(solid)->ignoreParentGroups = true;
    EXPECT_EQ(HitNames(kCentre).front(), "back");
    EXPECT_EQ(HitNames({420, 568}).front(), "solidImage");

    GameObject* view = Node("view", nullptr, {100, 100}, {0, -300});
    Img("viewImage", view);
    Add<Mask>(view);
    Img("row", view, {100, 300});  // sticks out of the view
    EXPECT_EQ(HitNames({320, 268}).front(), "row");
    EXPECT_EQ(HitNames({320, 268 + 100}).front(), "back");  // clipped away

    auto* overlay = Img("overlay", nullptr, {640, 1136});
    auto* hole = overlay->gameObject().AddComponent<HoleFilter>();
    hole->hole = {300, 550, 40, 40};
    EXPECT_EQ(HitNames({100, 100}).front(), "overlay");
    EXPECT_EQ(HitNames(kCentre).front(), "back");  // through the hole
}

TEST_F(RaycastFixture, NestedCanvasWithHigherOrderComesFirst) {
    GameObject* popup = Node("popup", nullptr, {100, 100});
    auto* nested = Add<Canvas>(popup);
    nested->overrideSorting = true;
    nested->sortingOrder = 10;
    Img("popupImage", popup);
    Img("drawnLaterButBelow");
    EXPECT_EQ(HitNames(kCentre).front(), "popupImage");
}
