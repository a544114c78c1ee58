#pragma once
// Saves the last frame the render system drew as a PNG; a failure is logged as an error.
#include <string>

namespace eng {
class RenderSystem;
}

namespace app {

void SaveScreenshot(eng::RenderSystem& render, const std::string& file);

}  // namespace app
