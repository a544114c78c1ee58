/*
 * Drives the interface helpers through real input on a headless engine: each test builds objects
 * under the fixture's root, feeds pointer events through the input hook and checks what the
 * handlers, scales or lookups report. Input takes effect only as frames run, so a press and its
 * release go into separate frames. The last test needs no pointer: it registers a template,
 * instantiates it and looks objects up by key.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventListener.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ButtonEffectFunction.h"
#include "game/ui/ControllerTable.h"
#include "game/ui/UITools.h"

using namespace uitest;
using eng::TemplateBuilder;

namespace {
// The screen centre: the root canvas's origin on a 640 x 1136 screen.
constexpr eng::Vec2 kCentre{320, 568};
}  // namespace

TEST_F(UiFixture, ClicksReachPlainObjectsAndButtonsAndAccumulate) {
    eng::GameObject* plain = MakeRect("plain", {200, 200});
    plain->AddComponent<eng::Image>();
    int clicks = 0;
    // Handlers add up instead of replacing each other: one tap runs both, 1 + 10 = 11. The null
    // handler between them and the null object must not stop the others.
    UITools::setOnClick(plain, [&] { clicks++; });
    UITools::setOnClick(plain, [&] { clicks += 10; });
    UITools::setOnClick(plain, nullptr);  // skipped when it fires
    UITools::setOnClick(static_cast<eng::GameObject*>(nullptr), [&] { clicks += 100; });  // ignored
    Tap(kCentre);
    EXPECT_EQ(clicks, 11);

    // Same size and place as the first object but created later, so it takes the tap and the first
    // count stays at 11.
    eng::GameObject* button = MakeRect("btn", {200, 200});
    button->AddComponent<eng::Image>();
    button->AddComponent<eng::Button>();
    int pressed = 0;
    UITools::setOnClick(button, [&] { pressed++; });
    EXPECT_EQ(button->GetComponent<eng::EventListener>(), nullptr);  // through the button
    Tap(kCentre);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(clicks, 11);  // the newer object lies on top
}

TEST_F(UiFixture, PressReportsDownAndUpAndButtonsSwell) {
    eng::GameObject* go = MakeRect("btn", {200, 200});
    go->AddComponent<eng::Image>();
    std::vector<bool> presses;
    UITools::setOnPress(go, [&](bool down) { presses.push_back(down); });
    go->AddComponent<ButtonEffectFunction>();
    EXPECT_EQ(UITools::getEventListener(nullptr), nullptr);

    engine.SetInputHook([](eng::Input& in, eng::AppEvents&) { in.PointerDown(kCentre); });
    Frames(1);
    // Clearing the hook limits the PointerDown to one frame; the pointer then stays held without
    // further events, and the handler must have reported a single true.
    engine.SetInputHook(nullptr);
    Frames(6);  // held for 0.1 s
    EXPECT_EQ(presses, (std::vector<bool>{true}));
    EXPECT_NEAR(go->transform().localScale().x, 1.1f, 1e-4);
    EXPECT_TRUE(UIRoot::CheckGuiRaycastObjects());
    engine.SetInputHook([](eng::Input& in, eng::AppEvents&) { in.PointerUp(kCentre); });
    Frames(1);
    engine.SetInputHook(nullptr);
    Frames(6);
    EXPECT_EQ(presses, (std::vector<bool>{true, false}));
    // The mouse rests over the button: half the swell, until it leaves.
    EXPECT_NEAR(go->transform().localScale().x, 1.05f, 1e-4);
    EXPECT_FALSE(UIRoot::CheckGuiRaycastObjects());  // no pointer activity
    engine.SetInputHook([](eng::Input& in, eng::AppEvents&) { in.PointerLeave(); });
    Frames(1);
    engine.SetInputHook(nullptr);
    Frames(6);
    EXPECT_NEAR(go->transform().localScale().x, 1.f, 1e-4);
}

TEST_F(UiFixture, PointerOverTheInterfaceOnlyWhereARaycastTargetIs) {
    eng::GameObject* go = MakeRect("panel", {100, 100});
    go->AddComponent<eng::Image>();
    // Reads the result between press and release, because the check is false without pointer
    // activity. The release gets its own frame so that the next call starts with the pointer up.
    auto heldAt = [&](eng::Vec2 p) {
        engine.SetInputHook([p](eng::Input& in, eng::AppEvents&) { in.PointerDown(p); });
        Frames(1);
        const bool over = UIRoot::CheckGuiRaycastObjects();
        engine.SetInputHook([p](eng::Input& in, eng::AppEvents&) { in.PointerUp(p); });
        Frames(1);
        engine.SetInputHook(nullptr);
        return over;
    };
    EXPECT_TRUE(heldAt(kCentre));
    // A panel 100 units wide that covers (320, 568) cannot reach (20, 20).
    EXPECT_FALSE(heldAt({20, 20}));
    // The same point that passed above now fails, so the raycast flag decides and not the
    // rectangle alone.
    go->GetComponent<eng::Image>()->raycastTarget = false;
    EXPECT_FALSE(heldAt(kCentre));
}

TEST_F(UiFixture, ControllerTablesShareTheRootDictionaryUnderTheirName) {
    // The value paths start at the template's top object, even in the nested table: "row/icon" is
    // written from Win, not from row. The lists also hold an empty key and a null value, which
    // must load without a logged error.
    TemplateBuilder("Win")
        .Component("ControllerTable",
                   {{"KeyList", {"title", "", "gone"}}, {"ValueList", {"title", "title", nullptr}}})
        .Child(TemplateBuilder("title"))
        .Child(TemplateBuilder("row")
                   .Component("ControllerTable", {{"Name", "row"},
                                                  {"KeyList", {"icon", "title"}},
                                                  {"ValueList", {"row/icon", "title"}}})
                   .Child(TemplateBuilder("icon")))
        .Child(TemplateBuilder("plain").Child(TemplateBuilder("deep")))
        .Register("Test/Table");
    eng::GameObject* win = eng::TemplateLoader::Instantiate("Test/Table", &root->transform());
    eng::GameObject* row = &win->transform().Find("row")->gameObject();
    EXPECT_EQ(ControllerTable::GetObject(win, "title"),
              &win->transform().Find("title")->gameObject());
    EXPECT_EQ(ControllerTable::GetObject(win, "row:icon"),
              &row->transform().Find("icon")->gameObject());
    // A nested table may point outside its own branch: this entry leads to the title beside row.
    EXPECT_EQ(ControllerTable::GetObject(win, "row:title"),
              ControllerTable::GetObject(win, "title"));
    EXPECT_EQ(ControllerTable::GetObject(win, "gone"), nullptr);  // a missing object is skipped
    // Keys of a named table need its prefix: "row:icon" is found, plain "icon" is not.
    EXPECT_EQ(ControllerTable::GetObject(win, "icon"), nullptr);
    // This object carries no table, so the key is matched against the name of its child.
    eng::GameObject* plain = &win->transform().Find("plain")->gameObject();
    EXPECT_EQ(ControllerTable::GetObject(plain, "deep"),
              &plain->transform().Find("deep")->gameObject());
    EXPECT_EQ(ControllerTable::GetComponent<eng::RectTransform>(nullptr, "x"), nullptr);
    EXPECT_EQ(eng::EngineLog::ErrorCount(), 0);
}
