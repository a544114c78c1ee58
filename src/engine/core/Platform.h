#pragma once
// What the engine asks of a backend (a real window, or headless): events into the input
// state, a renderer, a text rasteriser and an audio output. The engine itself knows no SDL.
#include <string>

#include "engine/core/Input.h"

namespace eng {

class IRenderer;
class ITextRasterizer;

struct AppEvents {
    bool pause = false;   // minimised or lost focus
    bool resume = false;  // restored
    bool quit = false;    // window closed
    bool resized = false;
};

class IPlatform {
  public:
    virtual ~IPlatform() = default;
    // Reads the platform's events into `input` (after input.BeginFrame()) and `events`.
    virtual void PollEvents(Input& input, AppEvents& events) = 0;
    virtual IRenderer& Renderer() = 0;
    virtual ITextRasterizer& Text() = 0;
    // Drawable size in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool IsHeadless() const = 0;
    // Seconds since an arbitrary start, real time (window frame timing).
    virtual double RealTime() const = 0;
    // Sleeps to hold a target frame rate in the window; no-op headless.
    virtual void WaitForNextFrame(double /*frameStart*/, int /*targetFps*/) {}
    // Keep the screen awake (window only).
    virtual void KeepScreenOn() {}
    // Fullscreen on the window's display, or back to the window.
    virtual void SetFullscreen(bool on) { m_fullscreen = on; }
    virtual bool IsFullscreen() const { return m_fullscreen; }
    // The window's windowed place and size in screen points (while fullscreen, the ones it goes
    // back to); false without a window.
    virtual bool GetPlacement(int& x, int& y, int& w, int& h) const {
        (void)x, (void)y, (void)w, (void)h;
        return false;
    }
    // Moves and sizes the window, kept on a display that is there (a placement saved on a
    // display since unplugged opens centred on the first one).
    virtual void Place(int x, int y, int w, int h) { (void)x, (void)y, (void)w, (void)h; }

  private:
    bool m_fullscreen = false;
};

}  // namespace eng
