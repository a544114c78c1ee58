#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventListener.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"

using namespace uitest;

namespace {

// A 300 x 400 view at the screen centre; the content (300 x 1000) hangs from its top edge and
// holds a 300 x 100 button at its top.
struct ScrollFixture : UiFixture {
    GameObject* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    std::vector<Vec2> changes;

    ScrollFixture() {
        view = Node("view", nullptr, {300, 400});
        Add<Image>(view);
        Add<Mask>(view);
        scroll = Add<ScrollRect>(view);
        GameObject* c = Node("content", view, {0, 1000});
        content = c->GetComponent<RectTransform>();
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
        scroll->horizontal = false;
        scroll->onValueChanged.AddListener([this](Vec2 p) { changes.push_back(p); });
        GameObject* b = Node("button", c, {300, 100});
        auto* brt = b->GetComponent<RectTransform>();
        brt->SetAnchors({0.5f, 1}, {0.5f, 1});
        brt->SetPivot({0.5f, 1});
        brt->SetAnchoredPosition({0, 0});
        Add<Image>(b);
        button = Add<Button>(b);
        button->onClick.AddListener([this] { clicks++; });
        Frame();
    }
    float y() { return content->anchoredPosition().y; }
    // Button centre: 50 below the view's top edge (568 + 200).
    Vec2 ButtonPoint() { return {320, 768 - 50}; }
};

}  // namespace

TEST_F(ScrollFixture, ClickWithinThresholdDragBeyondIt) {
    // A press and release on the button, even with a small wobble, is a click.
    const Vec2 p = ButtonPoint();
    Down(p);
    MoveTo(p + Vec2{0, 6});
    Up(p + Vec2{0, 6});
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(y(), 0);

    // Past the threshold the scroll view takes the drag: no click, and the button lets go.
    Down(p);
    EXPECT_TRUE(button->isPressed());
    MoveTo(p + Vec2{0, 30});
    EXPECT_FALSE(button->isPressed());
    EXPECT_TRUE(scroll->isDragging());
    MoveTo(p + Vec2{0, 130});
    // The first 30 went to the threshold start; the content followed the rest.
    EXPECT_NEAR(y(), 100, 1e-3);
    Up(p + Vec2{0, 130});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(changes.empty());
}

TEST_F(ScrollFixture, PressAndReleaseOnDifferentObjectsIsNoClick) {
    scroll->SetEnabled(false);  // no drag handler: the press stays with the button
    Down(ButtonPoint());
    Up({20, 20});
    EXPECT_EQ(clicks, 0);
    // Both edges in one frame: a tap.
    Queue([&](Input& in) {
        in.PointerDown(ButtonPoint());
        in.PointerUp(ButtonPoint());
    });
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollFixture, ButtonRespectsInteractableAndCanvasGroups) {
    button->interactable = false;
    Tap(ButtonPoint());
    EXPECT_EQ(clicks, 0);
    button->interactable = true;
    auto* group = Add<CanvasGroup>(view);
    group->interactable = false;
    Tap(ButtonPoint());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->gameObject().GetComponent<Image>()->tint(), button->disabledColor);
    group->interactable = true;
    Down(ButtonPoint());
    EXPECT_EQ(button->gameObject().GetComponent<Image>()->tint(), button->pressedColor);
    Up(ButtonPoint());
    EXPECT_EQ(clicks, 1);
    // The mouse stays over it.
    EXPECT_EQ(button->gameObject().GetComponent<Image>()->tint(), button->highlightedColor);
}

TEST_F(ScrollFixture, ElasticOverscrollStretchesAndSpringsBack) {
    // Dragging down at the top pulls the content past its edge, by less than the pointer moved.
    const Vec2 p = ButtonPoint();
    Down(p);
    MoveTo(p - Vec2{0, 20});
    MoveTo(p - Vec2{0, 220});
    const float stretched = y();
    EXPECT_LT(stretched, 0);
    EXPECT_GT(stretched, -200);
    Up(p - Vec2{0, 220});
    for (int i = 0; i < 120 && std::fabs(y()) > 1e-3f; ++i) Frame();  // two seconds at most
    EXPECT_NEAR(y(), 0, 1e-3);
    EXPECT_EQ(scroll->velocity().y, 0);
    changes.clear();
    Frame(10);
    EXPECT_TRUE(changes.empty());  // settled: no more change notifications
}

TEST_F(ScrollFixture, InertiaCarriesAFlingAndStops) {
    const Vec2 p = ButtonPoint();
    Down(p);
    for (int i = 1; i <= 6; ++i) MoveTo(p + Vec2{0, 20.f + 15.f * float(i)});
    Up(p + Vec2{0, 110});
    const float released = y();
    EXPECT_GT(scroll->velocity().y, 0);
    Frame(5);
    EXPECT_GT(y(), released);  // still moving after the release
    for (int i = 0; i < 600 && scroll->velocity().y != 0; ++i) Frame();
    EXPECT_EQ(scroll->velocity().y, 0);
    const float rest = y();
    Frame(30);
    EXPECT_FLOAT_EQ(y(), rest);
    EXPECT_GE(rest, 0);
    EXPECT_LE(rest, 600);  // content 1000, view 400
}

TEST_F(ScrollFixture, ClampedStopsAtTheEdgesAndTheWheelScrolls) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    const Vec2 p = ButtonPoint();
    Down(p);
    MoveTo(p - Vec2{0, 20});
    MoveTo(p - Vec2{0, 300});
    EXPECT_FLOAT_EQ(y(), 0);
    Up(p - Vec2{0, 300});
    // Wheel towards the user scrolls down the list; clamped at the far end.
    Queue([](Input& in) { in.Scroll(-3); });
    Frame();
    EXPECT_NEAR(y(), 3 * scroll->scrollSensitivity, 1e-3);
    Queue([](Input& in) { in.Scroll(-100); });
    Frame();
    EXPECT_NEAR(y(), 600, 1e-3);
    EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-4);  // at the bottom
    scroll->SetNormalizedPosition({0, 1});
    EXPECT_NEAR(y(), 0, 1e-3);
}

TEST_F(UiFixture, EventListenerGetsDownUpClickAndBubblesFromChildren) {
    GameObject* target = Node("target", nullptr, {200, 200});
    Add<Image>(target);
    Add<Image>(Node("child", target, {50, 50}));  // presses land on the child
    std::vector<std::string> log;
    auto& l = EventListener::Get(*target);
    EXPECT_EQ(&EventListener::Get(*target), &l);
    l.onDown.AddListener([&](const PointerEventData&) { log.push_back("down"); });
    l.onUp.AddListener([&](const PointerEventData&) { log.push_back("up"); });
    l.onClick.AddListener([&](const PointerEventData&) { log.push_back("click"); });
    l.onClick.AddListener(nullptr);  // skipped
    Tap({320, 568});
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(UiFixture, DestroyedPressTargetIsNoCrash) {
    GameObject* b = Node("b", nullptr, {100, 100});
    Add<Image>(b);
    int clicks = 0;
    Add<Button>(b)->onClick.AddListener([&] { clicks++; });
    Down({320, 568});
    scene().Destroy(b);
    Frame();
    Up({320, 568});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiFixture, ClickGoesToTheNearestClickHandlerEvenInsideAButton) {
    GameObject* b = Node("button", nullptr, {200, 200});
    Add<Image>(b);
    auto* button = Add<Button>(b);
    int buttonClicks = 0, badgeClicks = 0;
    button->onClick.AddListener([&] { buttonClicks++; });
    GameObject* badge = Node("badge", b, {40, 40});
    Add<Image>(badge);
    EventListener::Get(*badge).onClick.AddListener([&](const PointerEventData&) { badgeClicks++; });
    Down({320, 568});
    EXPECT_TRUE(button->isPressed());  // the press still tints the button
    Up({320, 568});
    EXPECT_EQ(badgeClicks, 1);
    EXPECT_EQ(buttonClicks, 0);
    Tap({320 + 80, 568});
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(badgeClicks, 1);
}

TEST_F(UiFixture, HoverEntersAndExitsTheObjectsUnderTheMouse) {
    // A button holding a badge; the mouse moves from outside onto the badge, onto the button's
    // own edge, off the window, and back onto the badge, which is then hidden under it.
    GameObject* b = Node("button", nullptr, {200, 200});
    Add<Image>(b);
    auto* button = Add<Button>(b);
    GameObject* badge = Node("badge", b, {40, 40});
    Add<Image>(badge);
    std::vector<std::string> log;
    for (GameObject* go : {b, badge}) {
        auto& l = EventListener::Get(*go);
        const std::string name = go->name();
        l.onEnter.AddListener([&log, name](const PointerEventData&) { log.push_back("+" + name); });
        l.onExit.AddListener([&log, name](const PointerEventData&) { log.push_back("-" + name); });
    }
    Frame();
    EXPECT_TRUE(log.empty());  // no mouse over the window yet
    MoveTo({20, 20});
    EXPECT_TRUE(log.empty());
    MoveTo({320, 568});
    EXPECT_EQ(log, (std::vector<std::string>{"+button", "+badge"}));
    EXPECT_TRUE(button->isHovered());
    EXPECT_EQ(b->GetComponent<Image>()->tint(), button->highlightedColor);
    MoveTo({320 + 80, 568});
    EXPECT_EQ(log.back(), "-badge");
    EXPECT_TRUE(button->isHovered());
    Queue([](Input& in) { in.PointerLeave(); });
    Frame();
    EXPECT_EQ(log.back(), "-button");
    EXPECT_FALSE(button->isHovered());
    EXPECT_EQ(b->GetComponent<Image>()->tint(), Color::White());
    log.clear();
    MoveTo({320, 568});
    badge->SetActive(false);
    Frame();
    // The badge went away: the button alone is hovered, nothing was entered twice.
    EXPECT_EQ(log, (std::vector<std::string>{"+button", "+badge"}));
    EXPECT_EQ(EventSystem::current()->hovered(), b);
}
