#include "engine/render/SpriteRenderer.h"

#include <utility>

#include "engine/render/MaterialLook.h"

namespace eng {

void SpriteRenderer::Draw(DrawContext& dc, const Camera& camera, Vec2 screen) {
    if (color.a <= 0) return;
    Vec2 s = size;
    if (s.x == 0 && s.y == 0) {
        if (sprite.empty()) return;
        auto art = dc.ArtSize(sprite);
        if (!art) return;
        s = *art;
    }
    float x0 = -pivot.x * s.x, x1 = x0 + s.x, y0 = -pivot.y * s.y, y1 = y0 + s.y;
    SpriteQuad q;
    q.localRect = {x0, y0, s.x, s.y};
    if (flipX) std::swap(x0, x1);
    if (flipY) std::swap(y0, y1);
    const Vec2 local[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (!LocalQuadToScreen(local, q.corners, camera, screen)) return;
    q.sprite = sprite;
    q.color = color;
    MaterialLook::Draw(dc, q, &material);
}

}  // namespace eng
