#pragma once
// The desktop platform: a real, resizable window titled "Idle Ramparts", its renderer, the
// text rasteriser, and the window's events turned into engine input. The left mouse button
// and the first touch finger are the pointer, Escape is the back key, minimising or losing
// focus pauses, restoring or regaining focus resumes, closing the window quits. Injected
// events (a script) follow the window's own each frame, as in a headless run.
#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlSubsystem.h"
#include "engine/backend/sdl/SdlText.h"
#include "engine/core/InjectedInput.h"
#include "engine/core/Platform.h"

namespace eng {

// The window manager's frame around a window's inside, in points.
struct WindowFrame {
    int top = 0, left = 0, bottom = 0, right = 0;
};

class SdlWindowPlatform : public IPlatform, public InjectedInput {
  public:
    static constexpr const char* kTitle = "Idle Ramparts";

    // Throws std::runtime_error when there is no display (the message suggests --headless),
    // or when the font is missing.
    explicit SdlWindowPlatform(int width = 450, int height = 800,
                               std::string fontFile = SdlText::kDefaultFont);
    ~SdlWindowPlatform() override;

    void PollEvents(Input& input, AppEvents& events) override;
    IRenderer& Renderer() override { return *m_renderer; }
    ITextRasterizer& Text() override { return *m_text; }
    int Width() const override { return m_renderer->OutputWidth(); }
    int Height() const override { return m_renderer->OutputHeight(); }
    bool IsHeadless() const override { return false; }
    double RealTime() const override;
    void WaitForNextFrame(double frameStart, int targetFps) override;
    void KeepScreenOn() override;
    void SetFullscreen(bool on) override;
    bool IsFullscreen() const override;
    // The windowed placement, also while fullscreen: the place fullscreen goes back to. The
    // position is the outer frame's (title bar included), the size the inside's.
    bool GetPlacement(int& x, int& y, int& w, int& h) const override;
    void Place(int x, int y, int w, int h) override;
    // The placement on a display that is there: `r` (the frame's position, the inside's
    // size) when enough of it shows on one, else `r`'s size centred on the first display;
    // either way no larger than that display with `frame` around it. Screen points.
    static SDL_Rect OnAVisibleDisplay(SDL_Rect r, WindowFrame frame = {});

    SDL_Window* window() const { return m_window; }
    SdlRenderer& sdlRenderer() { return *m_renderer; }

  private:
    // Window coordinates (points, y down) to drawable pixels with y up.
    Vec2 ToCanvas(float x, float y) const;
    void HandleWindowEvent(const SDL_WindowEvent& e, bool& paused, AppEvents& events);
    // Where the window is now, frame position and inside size.
    SDL_Rect LivePlacement() const;
    // False while the window has no frame, or none told yet.
    bool KnownFrame(WindowFrame& f) const;
    void ApplyWindowed();

    SdlSubsystem m_video;
    SDL_Window* m_window = nullptr;
    std::unique_ptr<SdlRenderer> m_renderer;
    std::unique_ptr<SdlText> m_text;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    // The windowed placement fullscreen goes back to: taken on entering it, or the one asked.
    SDL_Rect m_windowed{0, 0, 0, 0};
    bool m_placePending = false;  // placed, and no move or resize reported since
    bool m_refit = false;         // placed before its frame was known
    bool m_shown = false;
    bool m_paused = false;
    bool m_fingerDown = false;
    SDL_FingerID m_finger = 0;
};

}  // namespace eng
