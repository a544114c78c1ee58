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
