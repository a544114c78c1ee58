/*
 * Drives the lists of the task, leader board and shop windows with simulated finger and wheel
 * input and checks how far their content moves. A test opens a window, finds its ScrollRect, takes
 * a screen point from the rows as they are laid out, feeds pointer events through the engine's
 * input hook frame by frame and compares the content's anchored y before and after. The hook is
 * one shared slot, so an event is installed, a frame is run, and the slot is then replaced or
 * cleared.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "QuestFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/progression/LeaderBoardWindow.h"
#include "game/progression/ShopWindow.h"
#include "game/progression/TaskWindow.h"

using namespace questtest;

namespace {

// Every scrolling list of the game, opened as the player opens it, must scroll from a drag
// that starts anywhere in its viewport, not only on a row's button.
struct ListScrollFixture : QuestFixture {
    eng::ScrollRect* Open(const std::string& window) {
        if (window == "TaskWindow") TaskWindow::Show();
        if (window == "LeaderBoardWindow") LeaderBoardWindow::Show();
        if (window == "ShopWindow") ShopWindow::Show();
        Frames(45);  // the opening animation ends
        eng::GameObject* list = Find("UIRoot/" + window + "/panel/list");
        return list ? list->GetComponent<eng::ScrollRect>() : nullptr;
    }
    static eng::Vec2 Centre(eng::GameObject& go) {
        return go.GetComponent<eng::RectTransform>()->WorldBounds().center();
    }
    // Starts at the object itself and climbs to the root, so a label nested at any depth below a
    // button counts as part of it.
    static bool InsideButton(eng::GameObject& go) {
        for (eng::Transform* t = &go.transform(); t; t = t->parent())
            if (t->gameObject().GetComponent<eng::Button>()) return true;
        return false;
    }
    // The first visible text of a row that is no part of a button.
    static eng::GameObject* RowText(eng::ScrollRect& s) {
        const eng::Rect view = s.viewport->WorldBounds();
        std::vector<eng::Text*> texts;
        s.content->gameObject().GetComponentsInChildren<eng::Text>(texts);
        for (eng::Text* t : texts) {
            eng::GameObject& go = t->gameObject();
            if (!go.activeInHierarchy() || t->text.empty() || InsideButton(go)) continue;
            // Rows beyond the viewport can be laid out too; a press at their centre would land
            // outside the list, so the centre must be in view.
            if (view.Contains(Centre(go))) return &go;
        }
        return nullptr;
    }
    // A point of the viewport between the first two rows, when they stand apart.
    static std::optional<eng::Vec2> Gap(eng::ScrollRect& s) {
        eng::Rect upper{}, lower{};
        int n = 0;
        for (eng::Transform* row : s.content->transform().children()) {
            if (!row->gameObject().activeInHierarchy()) continue;
            (n == 0 ? upper : lower) =
                row->gameObject().GetComponent<eng::RectTransform>()->WorldBounds();
            if (++n == 2) break;
        }
        // y grows upward, so the gap runs from the top of the lower row to the bottom of the upper
        // one: with upper.y 500 and lower.yMax() 490 it is 10 high and the point lies at 495. Rows
        // less than 2 apart, or fewer than two active rows, give no point.
        if (n < 2 || upper.y - lower.yMax() < 2) return std::nullopt;
        return eng::Vec2{upper.center().x, (upper.y + lower.yMax()) / 2};
    }
    // Presses at `from`, moves the finger up by `rise` pixels over several frames, lets go.
    void Swipe(eng::Vec2 from, float rise) {
        engine.SetInputHook([from](eng::Input& in, eng::AppEvents&) { in.PointerDown(from); });
        Frames(1);
        // Ten moves, one a frame: a rise of 120 goes up 12 pixels at a time, so the list sees a
        // drag and not one jump.
        for (int i = 1; i <= 10; ++i) {
            const eng::Vec2 p{from.x, from.y + rise * float(i) / 10};
            engine.SetInputHook([p](eng::Input& in, eng::AppEvents&) { in.PointerMove(p); });
            Frames(1);
        }
        const eng::Vec2 end{from.x, from.y + rise};
        engine.SetInputHook([end](eng::Input& in, eng::AppEvents&) { in.PointerUp(end); });
        Frames(1);
        engine.SetInputHook(nullptr);
    }
    float ContentY(eng::ScrollRect& s) { return s.content->anchoredPosition().y; }
};

}  // namespace

TEST_F(ListScrollFixture, EveryListScrollsFromARowsTextAndFromTheGapBetweenRows) {
    for (const char* window : {"TaskWindow", "LeaderBoardWindow", "ShopWindow"}) {
        SCOPED_TRACE(window);
        eng::ScrollRect* s = Open(window);
        ASSERT_NE(s, nullptr);
        eng::GameObject* text = RowText(*s);
        ASSERT_NE(text, nullptr);
        float before = ContentY(*s);
        Swipe(Centre(*text), 120);
        EXPECT_GT(ContentY(*s), before + 60) << "from " << text->name();
        // Measured after the first swipe, from where the rows stand now; a list whose rows touch
        // skips this half.
        if (auto gap = Gap(*s)) {
            before = ContentY(*s);
            Swipe(*gap, 120);
            EXPECT_GT(ContentY(*s), before + 60) << "from the gap";
        }
        scene.Destroy(Find("UIRoot/" + std::string(window)));
        Frames(1);
    }
}

// The mouse wheel over a list scrolls it, a row or so for three notches, down and back up.
TEST_F(ListScrollFixture, EveryListScrollsWithTheMouseWheel) {
    for (const char* window : {"TaskWindow", "LeaderBoardWindow", "ShopWindow"}) {
        SCOPED_TRACE(window);
        eng::ScrollRect* s = Open(window);
        ASSERT_NE(s, nullptr);
        eng::GameObject* text = RowText(*s);
        ASSERT_NE(text, nullptr);
        const eng::Vec2 over = Centre(*text);
        // The pointer is moved over the list before the notches are sent, in the same frame, so
        // the wheel has a target under it. The point is captured by value, as the hook runs later,
        // inside Frames.
        auto wheel = [&](float notches) {
            engine.SetInputHook([over, notches](eng::Input& in, eng::AppEvents&) {
                in.PointerMove(over);
                in.Scroll(notches);
            });
            Frames(1);
            engine.SetInputHook(nullptr);
            Frames(30);  // an overshoot springs back
        };
        const float before = ContentY(*s);
        wheel(-3);  // towards the player: further down the list
        const float down = ContentY(*s);
        EXPECT_GT(down, before + 100);
        wheel(1);
        EXPECT_LT(ContentY(*s), down - 30);
        scene.Destroy(Find("UIRoot/" + std::string(window)));
        Frames(1);
    }
}

TEST_F(ListScrollFixture, ATapOnARowsButtonStillPressesItAndASwipeFromItDoesNot) {
    eng::ScrollRect* s = Open("ShopWindow");
    ASSERT_NE(s, nullptr);
    eng::Button* button = nullptr;
    std::vector<eng::Button*> buttons;
    s->content->gameObject().GetComponentsInChildren<eng::Button>(buttons);
    for (eng::Button* b : buttons)
        if (b->gameObject().activeInHierarchy() && b->interactable &&
            s->viewport->WorldBounds().Contains(Centre(b->gameObject()))) {
            button = b;
            break;
        }
    ASSERT_NE(button, nullptr);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Tap(Centre(button->gameObject()));
    EXPECT_EQ(clicks, 1);
    const float before = ContentY(*s);
    // The centre is read again, since the tap may have changed the layout. The count must stay at
    // 1: a press that turns into a drag ends without a click.
    Swipe(Centre(button->gameObject()), 120);
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(ContentY(*s), before + 60);
}
