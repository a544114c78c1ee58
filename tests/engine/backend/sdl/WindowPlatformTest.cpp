// The window platform against SDL's dummy video driver (no display needed), and the clear
// error when SDL cannot open any display.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backend/sdl/SdlWindowPlatform.h"
#include "engine/core/Context.h"

using namespace eng;

namespace {
// Sets SDL_VIDEODRIVER for one test and puts the old value back.
class VideoDriverGuard {
  public:
    // The old value is copied into a std::string before setenv runs, because setenv may invalidate
    // the pointer that getenv returned.
    explicit VideoDriverGuard(const char* driver) {
        if (const char* old = std::getenv("SDL_VIDEODRIVER")) m_old = old;
        setenv("SDL_VIDEODRIVER", driver, 1);
    }
    ~VideoDriverGuard() {
        // An empty m_old means there is no value to put back, so the variable is removed instead
        // of being set to an empty string.
        if (m_old.empty())
            unsetenv("SDL_VIDEODRIVER");
        else
            setenv("SDL_VIDEODRIVER", m_old.c_str(), 1);
    }

  private:
    std::string m_old;
};
}  // namespace

TEST(SdlWindowPlatform, NoDisplayIsAClearErrorSuggestingHeadless) {
    ScopedContext ctx;
    // The guard must exist before the platform, whose constructor opens the video driver. It is
    // also destroyed after it, so the variable stays unchanged for the window's whole life.
    VideoDriverGuard guard("no_such_video_driver");
    try {
        SdlWindowPlatform p(450, 800);
        FAIL() << "a window opened without a display";
    } catch (const std::runtime_error& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find("no display"), std::string::npos) << msg;
        EXPECT_NE(msg.find("--headless"), std::string::npos) << msg;
    }
}

TEST(SdlWindowPlatform, OpensAWindowOfTheGivenSize) {
    ScopedContext ctx;
    VideoDriverGuard guard("dummy");
    SdlWindowPlatform p(200, 300);
    EXPECT_FALSE(p.IsHeadless());
    EXPECT_EQ(p.Width(), 200);
    EXPECT_EQ(p.Height(), 300);
    Input input;
    AppEvents events;
    input.BeginFrame();
    p.PollEvents(input, events);
    EXPECT_FALSE(events.quit);
    p.Renderer().Clear(Color::Black());
    ImageData frame;
    EXPECT_TRUE(p.Renderer().ReadPixels(frame));
    EXPECT_EQ(frame.width, 200);
    const double t0 = p.RealTime();
    // The wait must last until at least 0.001 s past t0. There is no upper bound, so a slow
    // machine does not fail the check.
    p.WaitForNextFrame(t0, 1000);
    EXPECT_GE(p.RealTime(), t0 + 0.001);
}

// A window is put back where it was when that place is on a display; a place on a display
// since gone (far off every screen) opens centred on the first one, no larger than it.
TEST(SdlWindowPlatform, APlacementOffEveryDisplayOpensOnAVisibleOne) {
    ScopedContext ctx;
    VideoDriverGuard guard("dummy");
    SdlWindowPlatform p(200, 300);
    SDL_Rect d;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &d), 0);
    const SDL_Rect on{d.x + 10, d.y + 20, 200, 300};
    const SDL_Rect kept = SdlWindowPlatform::OnAVisibleDisplay(on);
    EXPECT_EQ(kept.x, on.x);
    EXPECT_EQ(kept.y, on.y);
    const SDL_Rect off = SdlWindowPlatform::OnAVisibleDisplay({d.x + d.w + 4000, d.y, 200, 300});
    EXPECT_EQ(off.x, d.x + (d.w - 200) / 2);
    EXPECT_EQ(off.y, d.y + (d.h - 300) / 2);
    const SDL_Rect huge = SdlWindowPlatform::OnAVisibleDisplay({-9000, -9000, 20000, 20000});
    EXPECT_LE(huge.w, d.w);
    EXPECT_LE(huge.h, d.h);
    EXPECT_GE(huge.x, d.x);
    // With a window manager's frame around it, the frame fits too: a window cut down starts
    // at the display's edge, one centred is centred frame and all.
    const WindowFrame frame{20, 1, 4, 1};
    const SDL_Rect framed = SdlWindowPlatform::OnAVisibleDisplay({d.x, d.y, 20000, 20000}, frame);
    EXPECT_EQ(framed.w, d.w - 2);
    EXPECT_EQ(framed.h, d.h - 24);
    EXPECT_EQ(framed.x, d.x);
    EXPECT_EQ(framed.y, d.y);
    const SDL_Rect gone = SdlWindowPlatform::OnAVisibleDisplay({d.x - 9000, d.y, 200, 300}, frame);
    EXPECT_EQ(gone.x, d.x + (d.w - 202) / 2);
    EXPECT_EQ(gone.y, d.y + (d.h - 324) / 2);
    int x = 0, y = 0, w = 0, h = 0;
    p.Place(off.x + d.w + 4000, off.y, 200, 300);
    ASSERT_TRUE(p.GetPlacement(x, y, w, h));
    EXPECT_EQ(w, 200);
    EXPECT_FALSE(p.IsFullscreen());
}
