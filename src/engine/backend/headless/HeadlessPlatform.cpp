/*
 * Sets up an SDL software renderer and text rasteriser with no window, choosing the dummy drivers
 * before anything else touches SDL; polling only passes on injected events.
 */
#include "engine/backend/headless/HeadlessPlatform.h"

#include "engine/backend/sdl/SdlSubsystem.h"

namespace eng {

HeadlessPlatform::HeadlessPlatform(int width, int height, std::string fontFile)
    : m_width(width), m_height(height) {
    SdlSubsystem::UseDummyDrivers();
    m_renderer = SdlRenderer::CreateSoftware(width, height);
    m_text = std::make_unique<SdlText>(std::move(fontFile));
}

HeadlessPlatform::~HeadlessPlatform() = default;

void HeadlessPlatform::PollEvents(Input& input, AppEvents& events) {
    ApplyInjected(input, events);
}

}  // namespace eng
