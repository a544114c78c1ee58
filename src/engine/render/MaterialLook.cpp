/*
 * Draws a sprite quad in the look its material asks for. Draw sends hole masks to a generated
 * texture; other looks first trim the quad for a partial fill or to the part on screen, then fetch
 * art at the quad's pixel size, and add a second, additive pass when a tint is set. Corners run
 * bottom-left, bottom-right, top-right, top-left, and any change to them has to be matched by the
 * texture or the uv, or the art is stretched.
 */
#include "engine/render/MaterialLook.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Limits the memory of a generated mask; on a longer quad the mask is stretched to fit.
constexpr int kMaxMaskSide = 2048;

int PixelLength(Vec2 a, Vec2 b) {
    return std::max(1, int(std::ceil(Vec2::Distance(a, b))));
}

// Eases from 0 at d <= 0 to 1 at d >= edge: a quarter of the way gives 0.15625, halfway gives 0.5.
// An edge of 0 or less makes a hard step and avoids the division.
float Smooth(float edge, float d) {
    if (edge <= 0) return d > 0 ? 1.f : 0.f;
    const float t = Clamp01(d / edge);
    return t * t * (3 - 2 * t);
}

void DrawHoleMask(DrawContext& dc, const SpriteQuad& q, const Material& m) {
    const int w = std::min(kMaxMaskSide, PixelLength(q.corners[0], q.corners[1]));
    const int h = std::min(kMaxMaskSide, PixelLength(q.corners[0], q.corners[3]));
    const Vec4 c = m.GetVector("_Center"), r = m.GetVector("_Rectangle");
    // The key must contain every value HoleMask reads; one left out would let a changed hole reuse
    // the old texture. The quad's colour is absent because it is applied when drawing.
    const std::string key =
        fmt::format("hole|{}x{}|{},{},{},{}|{}|{},{}|{},{},{},{}|{}|{}", w, h, q.localRect.x,
                    q.localRect.y, q.localRect.w, q.localRect.h, m.GetFloat("_MaskType"), c.x, c.y,
                    r.x, r.y, r.z, r.w, m.GetFloat("_Radius", MaterialLook::kDefaultRadius),
                    m.GetFloat("_Softness", MaterialLook::kDefaultSoftness)) +
        fmt::format("|{}", m.GetFloat("_Corner"));
    TexturePtr tex =
        dc.Generated(key, [&] { return MaterialLook::HoleMask(w, h, q.localRect, m); });
    if (tex) dc.DrawQuad(tex.get(), q.corners, {0, 0, 1, 1}, q.color);
}

// An upright picture mostly off screen is rasterised only where it shows: `part` gets the
// cells on screen and `c` is cut to them. False when the whole picture is drawn (it shows for
// the most part, it is turned, it is only partly sampled, or it is small).
bool CutToScreen(const DrawContext& dc, Vec2 c[4], Rect uv, int pw, int ph, ArtRegion& part) {
    constexpr float kEps = 0.01f;
    // A small picture sliding in (a drone, a pop-up) would get a new part every frame; drawn
    // whole it is rasterised once. Small: less than a quarter of the screen.
    if (4 * int64_t(pw) * int64_t(ph) < int64_t(dc.screenWidth()) * int64_t(dc.screenHeight()))
        return false;
    if (uv.x != 0 || uv.y != 0 || uv.w != 1 || uv.h != 1) return false;
    if (std::abs(c[0].y - c[1].y) > kEps || std::abs(c[3].y - c[2].y) > kEps ||
        std::abs(c[0].x - c[3].x) > kEps || std::abs(c[1].x - c[2].x) > kEps)
        return false;
    const float xa = c[0].x, xb = c[1].x, yTop = c[3].y, yBot = c[0].y;  // u = 0, 1; v = 0, 1
    // The spans below divide by these lengths.
    if (std::abs(xb - xa) < 1 || std::abs(yBot - yTop) < 1) return false;
    // Finds which fraction of a..b lies within lo..hi. The swap covers edges that run downwards,
    // as v does here, and mirrored pictures.
    auto span = [](float a, float b, float lo, float hi, float& t0, float& t1) {
        t0 = Clamp01((lo - a) / (b - a));
        t1 = Clamp01((hi - a) / (b - a));
        if (t0 > t1) std::swap(t0, t1);
    };
    float u0, u1, v0, v1;
    span(xa, xb, 0.f, float(dc.screenWidth()), u0, u1);
    span(yTop, yBot, 0.f, float(dc.screenHeight()), v0, v1);
    // Off screen altogether, or mostly on it: not worth a part of its own.
    if (u1 <= u0 || v1 <= v0 || (u1 - u0) * (v1 - v0) > 0.75f) return false;
    constexpr int g = ArtRegion::kGrid;
    // Rounded outwards so no visible strip is lost. A picture 1000 wide from x = -600 on a screen
    // 800 wide shows u 0.6 to 1, which becomes cells 19 to 32.
    part = {int(std::floor(u0 * g)), int(std::floor(v0 * g)), int(std::ceil(u1 * g)),
            int(std::ceil(v1 * g))};
    if (part.whole()) return false;
    // The corners are computed from the region's whole pixels, not from the cell fractions, so the
    // texture keeps its scale. In that example cell 19 starts at pixel 593, which puts the left
    // edge at -7.
    const RectI px = part.Pixels(pw, ph);
    const float fu0 = float(px.x) / float(pw), fu1 = float(px.x + px.w) / float(pw);
    const float fv0 = float(px.y) / float(ph), fv1 = float(px.y + px.h) / float(ph);
    const float x0 = xa + fu0 * (xb - xa), x1 = xa + fu1 * (xb - xa);
    const float y0 = yTop + fv0 * (yBot - yTop), y1 = yTop + fv1 * (yBot - yTop);
    c[0] = {x0, y1};
    c[1] = {x1, y1};
    c[2] = {x1, y0};
    c[3] = {x0, y0};
    return true;
}

}  // namespace

// Makes a white image whose alpha is 0 in the hole and rises to 255 over `_Softness` outside its
// edge, so the quad's colour tints the surround. An empty size gives an empty image.
ImageData MaterialLook::HoleMask(int width, int height, Rect local, const Material& m) {
    ImageData img;
    if (width <= 0 || height <= 0) return img;
    img.width = width;
    img.height = height;
    img.rgba.assign(size_t(width) * size_t(height) * 4, 255);
    const bool round = m.GetFloat("_MaskType") == 0;
    const Vec4 c = m.GetVector("_Center");
    const Vec4 r = m.GetVector("_Rectangle");
    const float radius = m.GetFloat("_Radius", kDefaultRadius);
    const float soft = std::max(0.f, m.GetFloat("_Softness", kDefaultSoftness));
    const float rx0 = std::min(r.x, r.z), rx1 = std::max(r.x, r.z);
    const float ry0 = std::min(r.y, r.w), ry1 = std::max(r.y, r.w);
    // A rectangle's corners are rounded by `_Corner`, at most into a pill.
    const float corner = std::clamp(m.GetFloat("_Corner"), 0.f, std::min(rx1 - rx0, ry1 - ry0) / 2);
    // Rounding measures the distance to a rectangle shrunk by `corner`, then subtracts `corner`.
    // For a hole 100x40 at the origin with `_Corner` 30, the corner is limited to 20 and the inner
    // x range is 20 to 80; the point (110, 20) is 30 from it, so 10 outside the hole.
    const float ix0 = rx0 + corner, ix1 = rx1 - corner, iy0 = ry0 + corner, iy1 = ry1 - corner;
    for (int j = 0; j < height; ++j) {
        // Samples at pixel centres. Image rows run down while local y runs up, so row 0 lies just
        // below yMax.
        const float py = local.yMax() - (float(j) + 0.5f) / float(height) * local.h;
        for (int i = 0; i < width; ++i) {
            const float px = local.x + (float(i) + 0.5f) / float(width) * local.w;
            float d;  // distance outside the hole, negative inside
            if (round) {
                d = std::hypot(px - c.x, py - c.y) - radius;
            } else {
                const float dx = std::max(ix0 - px, px - ix1), dy = std::max(iy0 - py, py - iy1);
                d = ((dx > 0 || dy > 0) ? std::hypot(std::max(dx, 0.f), std::max(dy, 0.f))
                                        : std::max(dx, dy)) -
                    corner;
            }
            img.pixel(i, j)[3] = uint8_t(std::lround(Smooth(soft, d) * 255.f));
        }
    }
    return img;
}

void MaterialLook::Draw(DrawContext& dc, const SpriteQuad& quad, const Material* material) {
    static const Material kPlain;
    const Material& m = material ? *material : kPlain;
    if (m.shader == Material::kHoleMaskShader) {
        DrawHoleMask(dc, quad, m);
        return;
    }
    Vec2 c[4] = {quad.corners[0], quad.corners[1], quad.corners[2], quad.corners[3]};
    // Measured before the fill shortens the quad, so a changing fill amount keeps asking for art
    // of the same size.
    const int pw = PixelLength(c[0], c[1]), ph = PixelLength(c[0], c[3]);
    Rect uv = quad.uv;
    if (m.shader == Material::kFillShader) {
        const float f = Clamp01(m.GetFloat("_FillAmount", 1.f));
        if (f <= 0) return;
        // Corners and uv shrink by the same factor with the left edge fixed: at 0.25 a quad 200
        // wide shows the left 50 pixels of its art, unsqueezed.
        c[1] = c[0] + (c[1] - c[0]) * f;
        c[2] = c[3] + (c[2] - c[3]) * f;
        uv.w *= f;
    }
    TexturePtr tex;
    ArtRegion part;
    bool cut = false;
    if (quad.HasSprite()) {
        if (m.shader != Material::kFillShader) {
            // A copy is cut, so that if the context returns no region the whole picture is still
            // drawn at its own corners.
            Vec2 cutCorners[4] = {c[0], c[1], c[2], c[3]};
            if (CutToScreen(dc, cutCorners, uv, pw, ph, part)) {
                tex = dc.SpriteRegion(*quad.sprite, pw, ph, part, false);
                if (tex) {
                    cut = true;
                    std::copy(cutCorners, cutCorners + 4, c);
                }
            }
        }
        if (!tex) tex = dc.Sprite(*quad.sprite, pw, ph);
        if (!tex) return;  // missing art is reported by the cache
    }
    const float phase = Clamp01(m.GetFloat("_FillPhase"));
    if (phase <= 0) {
        dc.DrawQuad(tex.get(), c, uv, quad.color);
        return;
    }
    const Color k = quad.color;
    // The tint mixes in two passes: the art scaled by 1 - phase, then the silhouette adding the
    // fill colour times phase. With phase 0.25, an opaque red of 0.8 under a white tint and fill
    // colour becomes 0.6 + 0.25 = 0.85.
    dc.DrawQuad(tex.get(), c, uv, {k.r * (1 - phase), k.g * (1 - phase), k.b * (1 - phase), k.a});
    // The silhouette must be cut like the art, since `c` may now cover only that part.
    TexturePtr sil = !quad.HasSprite() ? nullptr
                     : cut             ? dc.SpriteRegion(*quad.sprite, pw, ph, part, true)
                                       : dc.Silhouette(*quad.sprite, pw, ph);
    // A null texture stands for a quad without a sprite, so a missing silhouette ends here with
    // only the first pass drawn.
    if (quad.HasSprite() && !sil) return;
    const Color t = m.GetColor("_FillColor", Color::White());
    dc.DrawQuad(sil.get(), c, uv, {t.r * phase, t.g * phase, t.b * phase, k.a},
                BlendMode::Additive);
}

}  // namespace eng
