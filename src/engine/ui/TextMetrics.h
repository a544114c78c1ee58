#pragma once
// Text sizes for layout (wrapping, best fit, preferred sizes) without drawing anything: the
// platform's text rasteriser when there is one, else a fixed estimate (pure logic runs).
#include <string>
#include <string_view>

#include "engine/render/Renderer.h"

namespace eng {

class TextMetrics {
  public:
    // Pixel size of one line of text.
    static Vec2 Measure(std::string_view utf8, const TextStyle& style);
    // Height of a line of the font in pixels.
    static float LineHeight(const TextStyle& style);
    // The estimate used without a platform: wide characters are square, others a little more than
    // half as wide as tall, spaces a third.
    static Vec2 Estimate(std::string_view utf8, const TextStyle& style);
};

}  // namespace eng
