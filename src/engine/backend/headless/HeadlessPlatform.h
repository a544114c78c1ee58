#pragma once
// The platform without a window or a sound device: a software renderer into memory of a
// given size, the text rasteriser, a simulated real-time clock advanced by the caller, and a
// queue of injected events (scripted runs, screenshots, tests). Injected events are applied
// at the next PollEvents; a press and a release never land in the same frame, so a click
// reads as down on one frame and up on the next, as a real pointer would.
#include <deque>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlText.h"
#include "engine/core/Platform.h"

namespace eng {

struct HeadlessEvent {
    enum class Kind {
        PointerMove,
        PointerDown,
        PointerUp,
        Back,
        Pause,
        Resume,
        Quit,
        Text,
        Backspace,
        Enter,
        Scroll
    };
    Kind kind = Kind::PointerMove;
    Vec2 pos;          // pointer events: canvas pixels, origin bottom-left, y up
    std::string text;  // Text
    float amount = 0;  // Scroll
};

class HeadlessPlatform : public IPlatform {
  public:
    // Sets SDL's drivers to "dummy" first. Throws std::runtime_error for a bad size or a
    // missing font.
    explicit HeadlessPlatform(int width = 450, int height = 800,
                              std::string fontFile = SdlText::kDefaultFont);
    ~HeadlessPlatform() override;

    void PollEvents(Input& input, AppEvents& events) override;
    IRenderer& Renderer() override { return *m_renderer; }
    ITextRasterizer& Text() override { return *m_text; }
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    bool IsHeadless() const override { return true; }
    double RealTime() const override { return m_realTime; }
    void AdvanceRealTime(double seconds) { m_realTime += seconds; }

    // --- scripted input ---
    void Inject(HeadlessEvent e) { m_queue.push_back(std::move(e)); }
    void PointerMove(Vec2 p) { Inject({HeadlessEvent::Kind::PointerMove, p, {}, 0}); }
    void PointerDown(Vec2 p) { Inject({HeadlessEvent::Kind::PointerDown, p, {}, 0}); }
    void PointerUp(Vec2 p) { Inject({HeadlessEvent::Kind::PointerUp, p, {}, 0}); }
    // Press and release at `p`: down on the next frame, up on the one after.
    void Click(Vec2 p) {
        PointerDown(p);
        PointerUp(p);
    }
    void BackKey() { Inject({HeadlessEvent::Kind::Back, {}, {}, 0}); }
    void Pause() { Inject({HeadlessEvent::Kind::Pause, {}, {}, 0}); }
    void Resume() { Inject({HeadlessEvent::Kind::Resume, {}, {}, 0}); }
    void Quit() { Inject({HeadlessEvent::Kind::Quit, {}, {}, 0}); }
    void TypeText(std::string utf8) { Inject({HeadlessEvent::Kind::Text, {}, std::move(utf8), 0}); }
    void Backspace() { Inject({HeadlessEvent::Kind::Backspace, {}, {}, 0}); }
    void Enter() { Inject({HeadlessEvent::Kind::Enter, {}, {}, 0}); }
    void Scroll(float dy) { Inject({HeadlessEvent::Kind::Scroll, {}, {}, dy}); }
    size_t pendingEvents() const { return m_queue.size(); }

    SdlRenderer& sdlRenderer() { return *m_renderer; }

  private:
    int m_width, m_height;
    std::unique_ptr<SdlRenderer> m_renderer;
    std::unique_ptr<SdlText> m_text;
    std::deque<HeadlessEvent> m_queue;
    double m_realTime = 0;
};

}  // namespace eng
