#include "engine/render/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace eng {

void TextRenderer::Draw(DrawContext& dc, const Camera& camera, Vec2 screen) {
    if (text.empty() || color.a <= 0 || fontSize <= 0) return;
    const Vec3 scale = transform().lossyScale();
    const float unitsToPixels = camera.PixelsPerUnit(screen) * std::fabs(scale.y);
    const int px = int(std::lround(fontSize * unitsToPixels));
    if (px < 1 || scale.x == 0) return;
    TextStyle style;
    style.fontSize = std::min(px, 512);
    style.bold = bold;
    // Pixel extents back to object-local units, so rotation and scale of the object apply.
    const float ux = 1.f / (camera.PixelsPerUnit(screen) * scale.x);
    const float uy = 1.f / (camera.PixelsPerUnit(screen) * scale.y);
    const size_t lineCount = size_t(std::count(text.begin(), text.end(), '\n')) + 1;
    const float lineH = dc.MeasureText("Ag", style).y;
    // The block of lines is centred vertically on the object.
    float top = lineH * float(lineCount) * 0.5f * uy;
    for (size_t start = 0; start <= text.size();) {
        const size_t nl = std::min(text.find('\n', start), text.size());
        const std::string_view line = std::string_view(text).substr(start, nl - start);
        start = nl + 1;
        const Vec2 size = dc.MeasureText(line, style);
        const float w = size.x * ux;
        const float x0 = alignment == 0 ? 0.f : alignment == 2 ? -w : -w * 0.5f;
        // Three corners of the line's box on screen give its pixels' map to the canvas.
        const Vec2 local[4] = {
            {x0, top - lineH * uy}, {x0 + w, top - lineH * uy}, {x0 + w, top}, {x0, top}};
        top -= lineH * uy;
        Vec2 c[4];
        if (line.empty() || size.x <= 0 || !LocalQuadToScreen(local, c, camera, screen)) continue;
        const Vec2 ex = (c[2] - c[3]) * (1.f / size.x), ey = (c[0] - c[3]) * (1.f / lineH);
        dc.DrawTextLine(line, style, Mat3{ex.x, ex.y, ey.x, ey.y, c[3].x, c[3].y}, color);
    }
}

}  // namespace eng
