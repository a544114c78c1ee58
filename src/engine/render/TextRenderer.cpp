/*
 * Rasterises the text through the draw context at its on-screen pixel size, then turns the
 * raster's extents into a local quad that the object's transform carries back to the screen.
 */
#include "engine/render/TextRenderer.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace eng {

void TextRenderer::Draw(DrawContext& dc, const Camera& camera, Vec2 screen) {
    if (text.empty() || color.a <= 0 || fontSize <= 0) return;
    const Vec3 scale = transform().lossyScale();
    const float unitsToPixels = camera.PixelsPerUnit(screen) * std::fabs(scale.y);
    const int px = int(std::lround(fontSize * unitsToPixels));
    // A zero scale.y already gives px 0, so these two tests keep both divisions below from
    // dividing by zero.
    if (px < 1 || scale.x == 0) return;
    TextStyle style;
    style.fontSize = std::min(px, 512);
    style.bold = bold;
    style.wrapWidth = wrapWidth > 0 ? std::max(1, int(std::lround(wrapWidth * unitsToPixels))) : 0;
    style.align = alignment;
    Vec2 size;
    TexturePtr tex = dc.TextTexture(text, style, &size);
    if (!tex) return;
    // Pixel extents back to object-local units, so rotation and scale of the object apply.
    const float ux = 1.f / (camera.PixelsPerUnit(screen) * scale.x);
    const float uy = 1.f / (camera.PixelsPerUnit(screen) * scale.y);
    // With 2 pixels per unit and scale.x 3, ux is 1/6: a raster 120 pixels wide becomes 20 local
    // units, and centred text starts at -10.
    const float w = size.x * ux, h = size.y * uy;
    const float x0 = alignment == 0 ? 0.f : alignment == 2 ? -w : -w * 0.5f;
    const float y0 = -h * 0.5f;
    const Vec2 local[4] = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
    Vec2 corners[4];
    if (!LocalQuadToScreen(local, corners, camera, screen)) return;
    dc.DrawQuad(tex.get(), corners, {0, 0, 1, 1}, color);
}

}  // namespace eng
