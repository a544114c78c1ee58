#pragma once
// The platform without a window or a sound device: a software renderer into memory of a
// given size, the text rasteriser, a simulated real-time clock advanced by the caller, and
// the queue of injected events (scripted runs, screenshots, tests), its only input.
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlText.h"
#include "engine/core/InjectedInput.h"
#include "engine/core/Platform.h"

namespace eng {

using HeadlessEvent = InjectedEvent;

class HeadlessPlatform : public IPlatform, public InjectedInput {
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

    SdlRenderer& sdlRenderer() { return *m_renderer; }

  private:
    int m_width, m_height;
    std::unique_ptr<SdlRenderer> m_renderer;
    std::unique_ptr<SdlText> m_text;
    double m_realTime = 0;
};

}  // namespace eng
