/*
 * Checks which UI objects a screen point hits and in what order, first in fixed scenes and then
 * after changes made between two raycasts. Each test builds a small tree under the fixture's root
 * canvas, asks for the hits at a point and compares object names, front object first. The name
 * lookup goes through the root's raycaster and also compares the result with the event system's
 * yes-or-no answer, so both paths are tested together. The later tests change one thing at a time
 * and raycast again with no frame run in between.
 */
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
        // The quick question agrees with the full answer.
        EXPECT_EQ(EventSystem::IsPointerOverUi(p), !names.empty()) << p.x << "," << p.y;
        return names;
    }
    // Lists the candidates before a point is tested, back to front in drawing order, the reverse
    // of HitNames.
    std::vector<std::string> TargetNames() {
        std::vector<GraphicRaycaster::Target> targets;
        raycaster()->CollectTargets(targets);
        std::vector<std::string> names;
        for (auto& t : targets) names.push_back(t.gameObject->name());
        return names;
    }
    Image* Img(const std::string& name, GameObject* parent = nullptr, Vec2 size = {100, 100},
               Vec2 pos = {}) {
        return Add<Image>(Node(name, parent, size, pos));
    }
};

// Middle of the 640 x 1136 canvas, where nodes without an offset are centred. One canvas unit is
// one screen pixel here, so offsets and half sizes can be added to it directly.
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
    // 50 to the right leaves the badge (half width 10) but not the card (half width 100); 150
    // leaves the card as well and stays within back's 200.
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
    // The view is centred at y = 268 and spans 218 to 318, while the row spans 118 to 418: y = 368
    // is inside the row but outside the mask.
    EXPECT_EQ(HitNames({320, 268}).front(), "row");
    EXPECT_EQ(HitNames({320, 268 + 100}).front(), "back");  // clipped away

    auto* overlay = Img("overlay", nullptr, {640, 1136});
    auto* hole = overlay->gameObject().AddComponent<HoleFilter>();
    // Spans 300 to 340 by 550 to 590 in the raycast point's own coordinates, so it holds the
    // centre (320, 568) but not (100, 100).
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
    // A later sibling of the same size at the same place would win by tree order; the popup's
    // sorting order has to outrank that.
    Img("drawnLaterButBelow");
    EXPECT_EQ(HitNames(kCentre).front(), "popupImage");
}

// Raycasts keep what they learnt of the tree between calls: each change below must show in the
// next raycast without anything else happening in between.
TEST_F(RaycastFixture, HitsFollowMovesAndResizesMadeBetweenRaycasts) {
    Img("back", nullptr, {400, 400});
    GameObject* card = &Img("card", nullptr, {100, 100})->gameObject();
    Img("badge", card, {20, 20});
    using Names = std::vector<std::string>;
    EXPECT_EQ(HitNames(kCentre), (Names{"badge", "card", "back"}));

    auto* rt = card->GetComponent<RectTransform>();
    rt->SetAnchoredPosition({120, 0});  // the child goes along
    EXPECT_EQ(HitNames(kCentre), (Names{"back"}));
    EXPECT_EQ(HitNames({440, 568}), (Names{"badge", "card", "back"}));

    // This bypasses the RectTransform setters, so the move has to be noticed from the transform
    // alone.
    card->transform().SetLocalPosition({-120, 0, 0});  // moved as a tween moves it
    EXPECT_EQ(HitNames({200, 568}), (Names{"badge", "card", "back"}));
    card->transform().SetLocalScale({3, 3, 1});  // grown by a pop
    // The card's half width is now 150 and the badge's 30, so 140 from the middle hits the card
    // but not the badge.
    EXPECT_EQ(HitNames({200 + 140, 568}), (Names{"card", "back"}));

    rt->SetSizeDelta({10, 10});  // 30 pixels at scale 3; the badge keeps its size
    EXPECT_EQ(HitNames({200 + 20, 568}), (Names{"badge", "back"}));
    // Both rectangles are square, so a quarter turn keeps their reach: 14 is within the card's 15
    // and the badge's 30.
    card->transform().SetLocalRotationZ(90);
    EXPECT_EQ(HitNames({200, 568 + 14}), (Names{"badge", "card", "back"}));
}

TEST_F(RaycastFixture, HitsFollowWhatHidesGraphicsFromThePointer) {
    Img("back", nullptr, {400, 400});
    Image* card = Img("card");
    GameObject* popup = Node("popup", nullptr, {200, 200});
    Img("popupImage", popup);
    using Names = std::vector<std::string>;
    EXPECT_EQ(HitNames(kCentre), (Names{"popupImage", "card", "back"}));

    popup->SetActive(false);
    EXPECT_EQ(HitNames(kCentre), (Names{"card", "back"}));
    EXPECT_EQ(TargetNames(), (Names{"back", "card"}));
    popup->SetActive(true);
    EXPECT_EQ(HitNames(kCentre), (Names{"popupImage", "card", "back"}));

    card->raycastTarget = false;
    EXPECT_EQ(HitNames(kCentre), (Names{"popupImage", "back"}));
    // Set back first, so that the next miss can only come from the disabled component.
    card->raycastTarget = true;
    card->SetEnabled(false);
    EXPECT_EQ(HitNames(kCentre), (Names{"popupImage", "back"}));
    card->SetEnabled(true);

    auto* group = Add<CanvasGroup>(popup);
    group->blocksRaycasts = false;
    EXPECT_EQ(HitNames(kCentre), (Names{"card", "back"}));
    group->blocksRaycasts = true;
    EXPECT_EQ(HitNames(kCentre), (Names{"popupImage", "card", "back"}));
    group->SetEnabled(false);
    group->blocksRaycasts = false;
    EXPECT_EQ(HitNames(kCentre).front(), "popupImage");  // a disabled group filters nothing

    // A mask that shrinks cuts its children away.
    GameObject* view = Node("view", nullptr, {300, 300});
    Img("row", view, {100, 100}, {100, 0});
    EXPECT_EQ(HitNames({420, 568}).front(), "row");
    Add<Mask>(view);
    // The view's half width drops from 150 to 50, so the mask ends at x = 370 and the point at
    // 420, still within the row, is cut off.
    view->GetComponent<RectTransform>()->SetSizeDelta({100, 100});
    EXPECT_EQ(HitNames({420, 568}), (Names{"back"}));
}

TEST_F(RaycastFixture, HitsFollowChangesOfTheTree) {
    Img("back", nullptr, {400, 400});
    GameObject* left = Node("left", nullptr, {100, 100}, {-100, 0});
    GameObject* right = Node("right", nullptr, {100, 100}, {100, 0});
    GameObject* badge = &Img("badge", left, {20, 20})->gameObject();
    using Names = std::vector<std::string>;
    EXPECT_EQ(HitNames({220, 568}), (Names{"badge", "back"}));

    badge->transform().SetParent(&right->transform());  // reparented: it goes with its new parent
    EXPECT_EQ(HitNames({220, 568}), (Names{"back"}));
    EXPECT_EQ(HitNames({420, 568}), (Names{"badge", "back"}));

    // A window opened on top, then the old one brought back above it.
    GameObject* window = &Img("window", nullptr, {400, 400})->gameObject();
    EXPECT_EQ(HitNames({420, 568}), (Names{"window", "badge", "back"}));
    // Later siblings lie in front, so this lifts the badge over the window along with its parent.
    right->transform().SetAsLastSibling();
    EXPECT_EQ(HitNames({420, 568}), (Names{"badge", "window", "back"}));

    scene().DestroyImmediate(window);
    EXPECT_EQ(HitNames({420, 568}), (Names{"badge", "back"}));
    // A graphic added to a known object, and one that wakes later than the raycast.
    Add<Image>(right);
    EXPECT_EQ(HitNames({420, 568}), (Names{"badge", "right", "back"}));
    // Components added from here on wake at EndConstruct. The raycast in between sees the object
    // without its image, and that answer must not outlive the wake.
    scene().BeginConstruct();
    Add<Image>(left);
    EXPECT_EQ(HitNames({220, 568}), (Names{"back"}));
    scene().EndConstruct();
    EXPECT_EQ(HitNames({220, 568}), (Names{"left", "back"}));

    // Unchanged subtrees below a changed object are still under its filters.
    Add<CanvasGroup>(right)->blocksRaycasts = false;
    EXPECT_EQ(HitNames({420, 568}), (Names{"back"}));
    // The new child has no graphic, but it changes the subtree of "right"; the badge and the image
    // on "right" must stay hidden by the group when that subtree is gone through again.
    Node("label", right, {10, 10});
    EXPECT_EQ(HitNames({420, 568}), (Names{"back"}));
}
