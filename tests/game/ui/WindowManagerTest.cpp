/*
 * Checks how the interface root shows, replaces, goes back through and closes windows, using small
 * window types built from templates. Showing and closing append lines to one shared log, and the
 * root's history is rendered as text, so tests compare whole sequences rather than single flags.
 * The fixture empties the log and registers the component types and templates before each test
 * body. Frames are stepped only where a closed object must really be gone or time must pass.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "game/core/BackKeyManager.h"
#include "game/ui/UIWindowOf.h"

using namespace uitest;
using eng::TemplateBuilder;

namespace {

// One static list serves every test in the process, so SetUp has to clear it.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

template <class T>
struct LoggedWindow : UIWindowOf<T> {
    // The base depends on T, so wndName is only found through this->.
    void OnShow() override { Log().push_back(this->wndName + ":show"); }
    void OnClose() override { Log().push_back(this->wndName + ":close"); }
};

// Main windows, shown by type without arguments.
struct WinA : LoggedWindow<WinA> {
    static WinA* Show() { return UIRoot::root()->showWindow<WinA>("WinA", InstanceHandle()); }
};
struct WinB : LoggedWindow<WinB> {
    static WinB* Show() { return UIRoot::root()->showWindow<WinB>("WinB", InstanceHandle()); }
};
struct WinC : LoggedWindow<WinC> {
    static WinC* Show() { return UIRoot::root()->showWindow<WinC>("WinC", InstanceHandle()); }
};
// A child window type that may be open more than once.
struct Pop : LoggedWindow<Pop> {
    static Pop* Show(const std::string& name) {
        Pop* w = UIRoot::root()->showChildWindow<Pop>("Pop");
        // Windows of one type share a template, so this name is what tells X, Y and Z apart in the
        // close lines.
        w->wndName = name;
        // Pop::Instance() and Pop::Close() work on the window set here, so each Show moves them to
        // the newest one.
        SetInstance(w);
        return w;
    }
};
struct Fixed : LoggedWindow<Fixed> {};

// Answers the close animation message.
struct CloseProbe : eng::Component {
    int calls = 0;
    void OnCloseAnim() { calls++; }
    eng::MessageTable Messages() const override {
        // Static, so the entries outlive the call that hands them out.
        static const eng::MessageEntry t[] = {eng::Msg<&CloseProbe::OnCloseAnim>("OnCloseAnim")};
        return t;
    }
};

struct WindowFixture : UiFixture {
    void SetUp() override {
        UiFixture::SetUp();
        Log().clear();
        auto& reg = eng::ComponentRegistry::Instance();
        reg.Define<WinA>("TestWinA");
        reg.Define<WinB>("TestWinB");
        reg.Define<WinC>("TestWinC");
        reg.Define<Pop>("TestPop");
        reg.Define<Fixed>("TestFixed");
        reg.Define<CloseProbe>("TestCloseProbe");
        TemplateBuilder("WinA").Component("TestWinA").Register("UI/WinA");
        TemplateBuilder("WinB").Component("TestWinB").Register("UI/WinB");
        TemplateBuilder("WinC").Component("TestWinC").Register("UI/WinC");
        // The probe sits on a child object, so it counts a call only if the close message travels
        // below the window's own object.
        TemplateBuilder("Pop")
            .Component("TestPop")
            .Child(TemplateBuilder("deep").Component("TestCloseProbe"))
            .Register("UI/Pop");
        TemplateBuilder("Fixed").Component("TestFixed").Register("UI/Fixed");
    }
    // The history as type names, "-" for a closed entry's window.
    std::vector<std::string> History() {
        std::vector<std::string> out;
        // An entry outlives its window and keeps the type: after A and then B are shown, this
        // gives "-WinA", "WinB".
        for (const auto& e : root->windows) out.push_back((e.get() ? "" : "-") + e.type->name);
        return out;
    }
};

}  // namespace

TEST_F(WindowFixture, MainWindowsReplaceTheirOwnTypeInTheHistory) {
    WinA::Show();
    WinB* b1 = WinB::Show();
    EXPECT_EQ(History(), (std::vector<std::string>{"-WinA", "WinB"}));
    WinB* b2 = WinB::Show();  // the same type again: the current one closes, the entry is replaced
    EXPECT_NE(b1, b2);
    EXPECT_TRUE(b1->closed());
    EXPECT_EQ(WinB::Instance(), b2);
    EXPECT_EQ(History(), (std::vector<std::string>{"-WinA", "WinB"}));
    EXPECT_EQ(root->getCurrentMainWindow(), b2);

    WinC::Show();
    WinA* a2 = WinA::Show();  // [A, B, C] + A: C closes, B and C are dropped
    EXPECT_EQ(History(), (std::vector<std::string>{"WinA"}));
    EXPECT_EQ(root->windows[0].get(), a2);
    EXPECT_EQ(Log(), (std::vector<std::string>{"WinA:show", "WinA:close", "WinB:show", "WinB:close",
                                               "WinB:show", "WinB:close", "WinC:show", "WinC:close",
                                               "WinA:show"}));
    Frames(1);
    EXPECT_TRUE(root->windows[0].window);
}

TEST_F(WindowFixture, BackShowsThePreviousTypeAgain) {
    root->backToLastWindow();  // empty: nothing
    WinA* a1 = WinA::Show();
    root->backToLastWindow();  // one entry: nothing
    EXPECT_EQ(WinA::Instance(), a1);
    WinB::Show();
    Frames(1);  // A's closed tree is gone now; its entry still knows its type
    EXPECT_TRUE(root->windows[0].window.IsDead());
    // Going back from B drops its entry and shows A anew, leaving one entry; A's old object is
    // dead, so this must be a new window.
    root->windows.back().get()->BackOrClose();
    ASSERT_EQ(root->windows.size(), 1u);
    EXPECT_NE(WinA::Instance(), nullptr);
    EXPECT_EQ(root->windows[0].get(), WinA::Instance());
    EXPECT_EQ(WinB::Instance(), nullptr);
}

TEST_F(WindowFixture, ClosingAMainWindowClosesItsOpenChildrenFirstWithoutAnimation) {
    // Counts are compared with this starting value, so whatever is already on the stack does not
    // matter.
    const int stack0 = BackKeyManager::count();
    WinA::Show();
    Pop* x = Pop::Show("X");
    Pop* y = Pop::Show("Y");
    Pop* z = Pop::Show("Z");
    auto probeOf = [](Pop* p) {
        return p->gameObject().transform().Find("deep")->gameObject().GetComponent<CloseProbe>();
    };
    CloseProbe* probes[] = {probeOf(x), probeOf(z)};
    // WinA and the three children each take one place on the stack.
    EXPECT_EQ(BackKeyManager::count(), stack0 + 4);
    ASSERT_EQ(WinA::Instance()->childList.size(), 3u);
    EXPECT_TRUE(x->isChild);
    y->closewindow();  // an older window of the type: this one closes, not the newest
    EXPECT_TRUE(y->closed());
    EXPECT_FALSE(z->closed());
    EXPECT_EQ(BackKeyManager::count(), stack0 + 3);
    Log().clear();

    WinB::Show();
    // Children close in the order they were opened, then their main window, and only then does the
    // new one show. Y is missing because it closed earlier. The stack goes from three to one: X, Z
    // and WinA leave, WinB enters.
    EXPECT_EQ(Log(), (std::vector<std::string>{"X:close", "Z:close", "WinA:close", "WinB:show"}));
    EXPECT_EQ(BackKeyManager::count(), stack0 + 1);
    // Read before any frame runs, since a closed tree is destroyed by the next one.
    for (CloseProbe* probe : probes) EXPECT_EQ(probe->calls, 0);
    EXPECT_EQ(Pop::Instance(), nullptr);
}

TEST_F(WindowFixture, CloseCallbacksRunOnceBeforeOnClose) {
    WinA::Show();
    Pop* p = Pop::Show("P");
    int calls = 0;
    p->AddOnCloseFunc([&] {
        calls++;
        Log().push_back("callback1");
        UIRoot::root()->closeWindow(p);  // re-entrant close: ignored
    });
    p->AddOnCloseFunc(nullptr);  // skipped
    p->AddOnCloseFunc([&] { Log().push_back("callback2"); });
    Log().clear();
    const int stack = BackKeyManager::count();
    // Three closes in a row: the first does the work, the second meets a closed window and the
    // third a null. Both must add nothing to the log and take nothing more off the stack.
    Pop::Close();
    root->closeWindow(p);
    root->closeWindow(nullptr);
    EXPECT_EQ(Log(), (std::vector<std::string>{"callback1", "callback2", "P:close"}));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(BackKeyManager::count(), stack - 1);
    Frames(1);
    // The closed child is skipped when its main window closes later.
    Log().clear();
    WinA::Close();
    EXPECT_EQ(Log(), (std::vector<std::string>{"WinA:close"}));
}

TEST_F(WindowFixture, AnimatedCloseMarksClosingAndClosesAfterItsTime) {
    WinA::Show();
    // Held by handle because the window may be destroyed during the frames below, when a plain
    // pointer would dangle.
    eng::Handle<Pop> p(Pop::Show("P"));
    auto* probe = p->gameObject().transform().Find("deep")->gameObject().GetComponent<CloseProbe>();
    bool after = false;
    // At 1/60 s a frame, 0.2 s is 12 frames: after 11 the window must still be open, and after 13
    // (0.217 s) closed, which leaves a frame for rounding.
    p->CloseAnim([&] { after = true; }, 0.2f);
    EXPECT_TRUE(p->closing);
    EXPECT_EQ(probe->calls, 1);
    Frames(11);  // 0.183 s
    EXPECT_FALSE(p->closed());
    EXPECT_FALSE(after);
    Frames(2);
    EXPECT_TRUE(ClosedOrGone(p));
    EXPECT_TRUE(after);
    EXPECT_EQ(Pop::Instance(), nullptr);
}

TEST_F(WindowFixture, StaticWindowsStayOutOfHistoryAndBackKeyStack) {
    WinA::Show();
    const int stack = BackKeyManager::count();
    Fixed* f = root->showStaticWindow<Fixed>("Fixed");
    // Fixed has no Show of its own, so the test sets the instance that Fixed::Close() below acts
    // on.
    Fixed::SetInstance(f);
    EXPECT_TRUE(f->isStatic);
    EXPECT_EQ(BackKeyManager::count(), stack);
    EXPECT_TRUE(WinA::Instance()->childList.empty());
    Fixed::Close();
    EXPECT_EQ(BackKeyManager::count(), stack);
    EXPECT_EQ(root->windows.size(), 1u);
}
