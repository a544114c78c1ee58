// The window's size, place and fullscreen kept across runs on a real X server (Xvfb), bare
// and under a window manager, where SDL's dummy driver has no frames, no title bars and no
// fullscreen by request. Each run is a new window reading the saved preference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "RealXServer.h"
#include "engine/backend/sdl/SdlWindowPlatform.h"
#include "engine/core/Input.h"
#include "game/state/PlayerSettings.h"
#include "game/ui/KeyboardShortcuts.h"
#include "support/StateFixture.h"

using eng::SdlWindowPlatform;
using testutil::RealXServer;

namespace {

bool InCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

// Points the process's SDL at the test's server, and back afterwards.
class UseDisplay {
  public:
    explicit UseDisplay(const std::string& display) {
        Save("DISPLAY", m_display);
        Save("SDL_VIDEODRIVER", m_driver);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");  // another test may have set the dummy one
        // The place is what is tested here: drawing into plain X images keeps the GL driver,
        // and its process-long set-up, out of the sanitized run.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    ~UseDisplay() {
        Restore("DISPLAY", m_display);
        Restore("SDL_VIDEODRIVER", m_driver);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, m_driver ? m_driver->c_str() : nullptr);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, nullptr);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, nullptr);
    }

  private:
    static void Save(const char* name, std::optional<std::string>& to) {
        if (const char* v = std::getenv(name)) to = v;
    }
    static void Restore(const char* name, const std::optional<std::string>& from) {
        if (from)
            setenv(name, from->c_str(), 1);
        else
            unsetenv(name);
    }
    std::optional<std::string> m_display, m_driver;
};

struct Placement {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Placement& o) const {
        return x == o.x && y == o.y && w == o.w && h == o.h;
    }
};

std::ostream& operator<<(std::ostream& os, const Placement& p) {
    return os << p.w << "x" << p.h << " at " << p.x << "," << p.y;
}

Placement Kept(const eng::IPlatform& p) {
    Placement r;
    p.GetPlacement(r.x, r.y, r.w, r.h);
    return r;
}

// Where the window really is: its outer frame and its inside, as the server has it.
struct Seen {
    Placement frame, inside;
};

Seen Look(SdlWindowPlatform& p) {
    Seen s;
    SDL_GetWindowPosition(p.window(), &s.inside.x, &s.inside.y);
    SDL_GetWindowSize(p.window(), &s.inside.w, &s.inside.h);
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(p.window(), &top, &left, &bottom, &right);
    s.frame = {s.inside.x - left, s.inside.y - top, s.inside.w + left + right,
               s.inside.h + top + bottom};
    return s;
}

bool WhollyOnScreen(const Placement& f) {
    return f.x >= 0 && f.y >= 0 && f.x + f.w <= RealXServer::kWidth &&
           f.y + f.h <= RealXServer::kHeight;
}

class RealDisplayWindowTest : public testutil::StateFixture {
  protected:
    explicit RealDisplayWindowTest(bool windowManager) : m_windowManager(windowManager) {}
    void SetUp() override {
        m_x.emplace(m_windowManager);
        if (!m_x->ok()) {
            if (m_x->missing() && !InCi()) GTEST_SKIP() << m_x->error();
            FAIL() << m_x->error();
        }
        m_display.emplace(m_x->display());
    }
    void TearDown() override {
        m_display.reset();
        m_x.reset();
    }

    // Lets the server and the window manager handle everything asked so far and reads their
    // answers, until `done` holds; a manager may answer one request in a few steps.
    template <class Done>
    ::testing::AssertionResult Until(SdlWindowPlatform& p, Done done, const char* what) {
        eng::Input input;
        eng::AppEvents events;
        for (int round = 0; round < 20; ++round) {
            std::string why;
            if (!m_x->Settle(p.window(), why)) return ::testing::AssertionFailure() << why;
            input.BeginFrame();
            p.PollEvents(input, events);
            if (done()) return ::testing::AssertionSuccess();
        }
        const Seen s = Look(p);
        return ::testing::AssertionFailure()
               << what << " never came: the window is " << s.inside << " inside a frame " << s.frame
               << ", drawing " << p.Width() << "x" << p.Height()
               << (p.IsFullscreen() ? ", fullscreen" : "") << ", keeping " << Kept(p);
    }
    // Windowed at `want`: its frame where asked, its inside of the size asked.
    ::testing::AssertionResult Windowed(SdlWindowPlatform& p, const Placement& want) {
        return Until(
            p,
            [&] {
                const Seen s = Look(p);
                return !p.IsFullscreen() && Kept(p) == want && s.frame.x == want.x &&
                       s.frame.y == want.y && s.inside.w == want.w && s.inside.h == want.h &&
                       p.Width() == want.w;
            },
            "the windowed placement");
    }
    ::testing::AssertionResult Fullscreen(SdlWindowPlatform& p) {
        return Until(
            p,
            [&] {
                return p.IsFullscreen() && p.Width() == RealXServer::kWidth &&
                       p.Height() == RealXServer::kHeight;
            },
            "fullscreen");
    }

    // Moved and resized, closed, and opened twice more: the same place and size each time,
    // nothing creeping by a title bar from run to run.
    void ComesBackWhereItWasLeft() {
        const Placement moved{200, 100, 520, 760};
        {
            SdlWindowPlatform p(450, 800);
            PlayerSettings::RestoreWindow(p);  // a first start: nothing saved
            ASSERT_TRUE(Until(
                p, [] { return true; }, "the first window"));
            p.Place(moved.x, moved.y, moved.w, moved.h);
            ASSERT_TRUE(Windowed(p, moved));
            PlayerSettings::KeepWindow(p);
        }
        for (int run = 1; run <= 2; ++run) {
            SdlWindowPlatform p(450, 800);
            PlayerSettings::RestoreWindow(p);
            // Hidden until the first frame, so it never shows at the default place first.
            EXPECT_FALSE(SDL_GetWindowFlags(p.window()) & SDL_WINDOW_SHOWN);
            ASSERT_TRUE(Windowed(p, moved)) << "run " << run;
            PlayerSettings::KeepWindow(p);
        }
    }

    // A place saved on a display that is gone (a second screen unplugged), or a size larger
    // than the screen: the window opens wholly on the screen there is.
    void OpensOnTheScreenThereIs() {
        struct Case {
            const char* what;
            Placement saved;
        };
        const Case cases[] = {{"right of the screen", {5000, 100, 450, 800}},
                              {"above and left of it", {-3000, -2000, 450, 800}},
                              {"larger than it", {0, 0, 3000, 2500}}};
        for (const Case& c : cases) {
            PlayerSettings::WindowPlacement saved;
            saved.known = true;
            saved.x = c.saved.x, saved.y = c.saved.y, saved.w = c.saved.w, saved.h = c.saved.h;
            PlayerSettings::setWindowPlacement(saved);
            SdlWindowPlatform p(450, 800);
            PlayerSettings::RestoreWindow(p);
            EXPECT_TRUE(Until(
                p, [&] { return !p.IsFullscreen() && WhollyOnScreen(Look(p).frame); },
                "a window wholly on the screen"))
                << c.what;
            if (c.saved.w == 450) {
                EXPECT_EQ(Look(p).inside.w, 450) << c.what;
                EXPECT_EQ(Look(p).inside.h, 800) << c.what;
            }
        }
    }

    bool m_windowManager;
    std::optional<RealXServer> m_x;
    std::optional<UseDisplay> m_display;
};

// Xvfb alone: no frames, nothing answers a fullscreen request.
class BareXServer : public RealDisplayWindowTest {
  protected:
    BareXServer() : RealDisplayWindowTest(false) {}
};

// Xvfb with a window manager, as on a desktop: frames with title bars, fullscreen by request.
class ManagedXServer : public RealDisplayWindowTest {
  protected:
    ManagedXServer() : RealDisplayWindowTest(true) {}
};

}  // namespace

TEST_F(BareXServer, TheWindowComesBackWhereItWasLeft) {
    ComesBackWhereItWasLeft();
}

TEST_F(BareXServer, AWindowSavedOffTheScreenOpensOnIt) {
    OpensOnTheScreenThereIs();
}

TEST_F(ManagedXServer, TheWindowComesBackWhereItWasLeft) {
    ComesBackWhereItWasLeft();
}

TEST_F(ManagedXServer, AWindowSavedOffTheScreenOpensOnIt) {
    OpensOnTheScreenThereIs();
}

// F11 there and back, closed while fullscreen: the next run opens fullscreen, and leaving
// it gives the window back the size and place it had before.
TEST_F(ManagedXServer, FullscreenKeepsTheWindowedPlaceAcrossRuns) {
    const Placement moved{200, 100, 520, 760};
    {
        SdlWindowPlatform p(450, 800);
        p.Place(moved.x, moved.y, moved.w, moved.h);
        ASSERT_TRUE(Windowed(p, moved));
        KeyboardShortcuts::ToggleFullscreen(p);
        ASSERT_TRUE(Fullscreen(p));
        EXPECT_EQ(Kept(p), moved);
        KeyboardShortcuts::ToggleFullscreen(p);
        // Saved at once, before the window manager has put the window back.
        const auto saved = PlayerSettings::getWindowPlacement();
        EXPECT_EQ((Placement{saved.x, saved.y, saved.w, saved.h}), moved);
        ASSERT_TRUE(Windowed(p, moved));
        KeyboardShortcuts::ToggleFullscreen(p);
        ASSERT_TRUE(Fullscreen(p));
        PlayerSettings::KeepWindow(p);
    }
    {
        SdlWindowPlatform p(450, 800);
        PlayerSettings::RestoreWindow(p);
        ASSERT_TRUE(Fullscreen(p));
        PlayerSettings::KeepWindow(p);  // closed fullscreen again, never windowed this run
    }
    SdlWindowPlatform p(450, 800);
    PlayerSettings::RestoreWindow(p);
    ASSERT_TRUE(Fullscreen(p));
    KeyboardShortcuts::ToggleFullscreen(p);
    ASSERT_TRUE(Windowed(p, moved));
    EXPECT_FALSE(PlayerSettings::getWindowPlacement().fullscreen);
}
