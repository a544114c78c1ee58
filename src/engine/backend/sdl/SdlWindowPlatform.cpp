#include "engine/backend/sdl/SdlWindowPlatform.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace eng {
namespace {

// SDL's name of the key; a shifted slash (most layouts' question mark) is "?".
std::string KeyName(const SDL_Keysym& k) {
    if (k.sym == SDLK_SLASH && (k.mod & KMOD_SHIFT)) return "?";
    if (k.sym == SDLK_AC_BACK) return "Escape";
    return SDL_GetKeyName(k.sym);
}

}  // namespace

SdlWindowPlatform::SdlWindowPlatform(int width, int height, std::string fontFile)
    : m_video(SDL_INIT_VIDEO | SDL_INIT_EVENTS) {
    if (!m_video.ok())
        throw std::runtime_error(
            fmt::format("no display available (SDL video could not start: {}); run with --headless "
                        "to play without a window",
                        m_video.error()));
    if (width <= 0 || height <= 0)
        throw std::runtime_error(fmt::format("bad window size {}x{}", width, height));
    m_window =
        SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!m_window)
        throw std::runtime_error(
            fmt::format("no display available (cannot open a window: {}); run with --headless",
                        SDL_GetError()));
    m_windowed = LivePlacement();  // what fullscreen goes back to until the window moves
    try {
        m_renderer = SdlRenderer::CreateForWindow(m_window);
        m_text = std::make_unique<SdlText>(std::move(fontFile));
    } catch (...) {
        m_renderer.reset();
        SDL_DestroyWindow(m_window);
        throw;
    }
}

// m_video is declared first and so destroyed last, which keeps SDL video running until the window
// is gone.
SdlWindowPlatform::~SdlWindowPlatform() {
    m_text.reset();
    m_renderer.reset();
    if (m_window) SDL_DestroyWindow(m_window);
}

// Seconds since this object was built, on a steady clock that changes to the system time do not
// move.
double SdlWindowPlatform::RealTime() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

// frameStart must come from RealTime. At 60 fps the target is about 16.7 ms after it; with 10 ms
// left this sleeps about 9 ms and spins the rest. A late frame returns at once, and a rate of 0 or
// less means no limit.
void SdlWindowPlatform::WaitForNextFrame(double frameStart, int targetFps) {
    if (targetFps <= 0) return;
    const double target = frameStart + 1.0 / targetFps;
    double left = target - RealTime();
    // Sleep most of the wait, then spin the last millisecond: SDL_Delay overshoots.
    if (left > 0.002) SDL_Delay(Uint32((left - 0.001) * 1000.0));
    while (RealTime() < target) {
    }
}

void SdlWindowPlatform::KeepScreenOn() {
    SDL_DisableScreenSaver();
}

void SdlWindowPlatform::SetFullscreen(bool on) {
    if (on == IsFullscreen()) return;
    // A window just placed may not have moved yet: the place asked for is the one to keep.
    if (on && !m_placePending) m_windowed = LivePlacement();
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        SDL_Log("fullscreen could not be %s: %s", on ? "entered" : "left", SDL_GetError());
    else if (!on)
        m_placePending = true;  // on its way back to the windowed place
}

bool SdlWindowPlatform::IsFullscreen() const {
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

SDL_Rect SdlWindowPlatform::LivePlacement() const {
    SDL_Rect r{0, 0, 0, 0};
    SDL_GetWindowPosition(m_window, &r.x, &r.y);
    SDL_GetWindowSize(m_window, &r.w, &r.h);
    WindowFrame f;
    if (KnownFrame(f)) r.x -= f.left, r.y -= f.top;
    return r;
}

bool SdlWindowPlatform::GetPlacement(int& x, int& y, int& w, int& h) const {
    // Until the window manager has moved it, the window's own figures (and its frame's,
    // still the fullscreen one) are not yet those of where it goes.
    const SDL_Rect r = IsFullscreen() || m_placePending ? m_windowed : LivePlacement();
    x = r.x, y = r.y, w = r.w, h = r.h;
    return w > 0 && h > 0;
}

void SdlWindowPlatform::Place(int x, int y, int w, int h) {
    WindowFrame frame;
    m_refit = !KnownFrame(frame);
    m_windowed = OnAVisibleDisplay({x, y, w, h}, frame);
    if (!IsFullscreen()) ApplyWindowed();
}

void SdlWindowPlatform::ApplyWindowed() {
    SDL_SetWindowSize(m_window, m_windowed.w, m_windowed.h);
    // SDL places the inside and takes off the frame it knows of; before the window manager
    // has told it the frame (a window just opened) it knows none, and the frame lands where
    // asked. Either way the frame ends at the kept position, which does not creep a title
    // bar's height down on every run.
    WindowFrame f;
    if (!KnownFrame(f)) f = {};
    SDL_SetWindowPosition(m_window, m_windowed.x + f.left, m_windowed.y + f.top);
    m_placePending = true;
}

SDL_Rect SdlWindowPlatform::OnAVisibleDisplay(SDL_Rect r, WindowFrame frame) {
    const int fw = frame.left + frame.right, fh = frame.top + frame.bottom;
    // No larger than the display, frame included; a window cut down starts at its edge.
    auto fit = [&](const SDL_Rect& d) {
        if (r.w + fw > d.w) r.w = std::max(1, d.w - fw), r.x = d.x;
        if (r.h + fh > d.h) r.h = std::max(1, d.h - fh), r.y = d.y;
    };
    // Enough of the window to grab it by its title bar must show on one display.
    constexpr int kGrip = 64;
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect d, over;
        if (SDL_GetDisplayUsableBounds(i, &d) != 0) continue;
        const SDL_Rect top{r.x, r.y, r.w + fw, kGrip};
        if (SDL_IntersectRect(&top, &d, &over) && over.w >= kGrip && over.h >= kGrip / 2) {
            fit(d);
            return r;
        }
    }
    SDL_Rect d{0, 0, r.w, r.h};
    if (n <= 0 || SDL_GetDisplayUsableBounds(0, &d) != 0) return r;
    fit(d);
    r.x = d.x + (d.w - r.w - fw) / 2;
    r.y = d.y + (d.h - r.h - fh) / 2;
    return r;
}

bool SdlWindowPlatform::KnownFrame(WindowFrame& f) const {
    return SDL_GetWindowBordersSize(m_window, &f.top, &f.left, &f.bottom, &f.right) == 0 &&
           (f.top || f.left || f.bottom || f.right);
}

// With a 450x800 window and a 900x1600 drawable both scales are 2, so (100, 200) becomes (200,
// 1600 - 400) = (200, 1200).
Vec2 SdlWindowPlatform::ToCanvas(float x, float y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(m_window, &ww, &wh);
    const float sx = ww > 0 ? float(Width()) / float(ww) : 1.f;
    const float sy = wh > 0 ? float(Height()) / float(wh) : 1.f;
    return {x * sx, float(Height()) - y * sy};
}

void SdlWindowPlatform::HandleWindowEvent(const SDL_WindowEvent& e, bool& paused,
                                          AppEvents& events) {
    switch (e.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (!paused) events.pause = true;
            paused = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (paused) events.resume = true;
            paused = false;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            events.resized = true;
            m_placePending = false;
            break;
        case SDL_WINDOWEVENT_MOVED:
            m_placePending = false;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            events.quit = true;
            break;
        default:
            break;
    }
}

void SdlWindowPlatform::PollEvents(Input& input, AppEvents& events) {
    // Shown at the first frame, once the run has put it where it was left: it does not
    // open at the default place first and jump.
    if (!m_shown) {
        SDL_ShowWindow(m_window);
        m_shown = true;
    }
    const bool pausedBefore = m_paused;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                events.quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_LEAVE) input.PointerLeave();
                HandleWindowEvent(e.window, m_paused, events);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    input.PointerMove(ToCanvas(float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Touches arrive as fingers below; SDL's mouse copies of them are skipped.
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    input.PointerDown(ToCanvas(float(e.button.x), float(e.button.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    input.PointerUp(ToCanvas(float(e.button.x), float(e.button.y)));
                break;
            case SDL_MOUSEWHEEL:
                input.Scroll(e.wheel.preciseY);
                break;
            case SDL_FINGERDOWN:
                if (!m_fingerDown) {
                    m_fingerDown = true;
                    m_finger = e.tfinger.fingerId;
                    input.TouchActive(true);
                    input.PointerDown(
                        {e.tfinger.x * float(Width()), float(Height()) * (1.f - e.tfinger.y)});
                }
                break;
            case SDL_FINGERMOTION:
                if (m_fingerDown && e.tfinger.fingerId == m_finger)
                    input.PointerMove(
                        {e.tfinger.x * float(Width()), float(Height()) * (1.f - e.tfinger.y)});
                break;
            case SDL_FINGERUP:
                if (m_fingerDown && e.tfinger.fingerId == m_finger) {
                    m_fingerDown = false;
                    input.PointerUp(
                        {e.tfinger.x * float(Width()), float(Height()) * (1.f - e.tfinger.y)});
                    input.TouchActive(false);
                    input.PointerLeave();  // a finger hovers nothing once lifted
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_BACKSPACE)
                    input.Backspace();
                else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                    input.Enter();
                if (!e.key.repeat) input.KeyDown(KeyName(e.key.keysym));
                break;
            case SDL_TEXTINPUT:
                input.TextInput(e.text.text);
                break;
            default:
                break;
        }
    }
    // The engine applies a pause before a resume, so report a round trip only when the
    // window ends up running; otherwise the state it ends in.
    if (m_paused) events.resume = false;
    if (pausedBefore) events.pause = false;
    // A window placed before the window manager framed it is fitted again, frame included,
    // once the frame is known.
    WindowFrame frame;
    if (m_refit && !IsFullscreen() && KnownFrame(frame)) {
        m_refit = false;
        const SDL_Rect fitted = OnAVisibleDisplay(m_windowed, frame);
        if (!SDL_RectEquals(&fitted, &m_windowed)) {
            m_windowed = fitted;
            ApplyWindowed();
        }
    }
    ApplyInjected(input, events);
}

}  // namespace eng
