/*
 * Places a sprite on screen as a quad for MaterialLook to draw, and hashes the object's look into
 * a signature that tells whether it changed. A look property that Draw reads must also enter
 * DrawSignature, or its change would go unnoticed.
 */
#include "engine/render/SpriteRenderer.h"

#include <utility>

#include "engine/render/DrawSignature.h"
#include "engine/render/MaterialLook.h"
#include "engine/scene/Transform.h"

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
    // Swapped edges mirror the picture in its place, while localRect keeps the unflipped box: with
    // pivot 0.5 and width 10, x0 and x1 become 5 and -5.
    if (flipX) std::swap(x0, x1);
    if (flipY) std::swap(y0, y1);
    const Vec2 local[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (!LocalQuadToScreen(local, q.corners, camera, screen)) return;
    q.sprite = &sprite;
    q.color = color;
    MaterialLook::Draw(dc, q, &material);
}

uint64_t SpriteRenderer::DrawSignature() const {
    eng::DrawSignature h;
    const Mat3& m = transform().WorldMatrix();
    h.Add(m.a).Add(m.b).Add(m.c).Add(m.d).Add(m.tx).Add(m.ty);
    h.Add(sprite).Add(size.x).Add(size.y).Add(pivot.x).Add(pivot.y);
    h.Add(color.r).Add(color.g).Add(color.b).Add(color.a).Add(float(flipX) + 2.f * float(flipY));
    material.AddTo(h);
    return h.value();
}

}  // namespace eng
