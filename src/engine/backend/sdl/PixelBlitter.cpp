/*
 * Draws flat and textured quads in software into a 32-bit pixel buffer lent by the caller through
 * Bind. PixelImage turns straight-alpha image data into premultiplied pixels once, noting each
 * row's visible span and whether the whole image is opaque, so drawing can skip or copy texels
 * instead of blending them. Draw handles upright quads through per-axis tables of texel indices,
 * and DrawTurned handles rotated ones by solving each row for the pixels inside. Both clip to
 * Bounds and end in the same Over or AddRgb arithmetic, which relies on premultiplied input. The
 * scratch vectors are members reused between calls, so one blitter cannot serve two threads at
 * once.
 */
#include "engine/backend/sdl/PixelBlitter.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// x / 255 rounded, for x up to 255 * 255.
inline uint32_t Div255(uint32_t x) {
    x += 128;
    // Adding x / 256 before the shift turns a division by 256 into one by 255. For 128 * 255 =
    // 32640: plus 128 is 32768, plus 128 is 32896, and the shift gives 128.
    return (x + (x >> 8)) >> 8;
}

// Every byte of `p` times f / 255, two bytes per multiply.
inline uint32_t ScaleBytes(uint32_t p, uint32_t f) {
    // Each byte gets a 16-bit lane. The largest product plus rounding is 255 * 255 + 128 = 65153,
    // so no lane carries into its neighbour.
    uint32_t rb = (p & 0x00FF00FFu) * f + 0x00800080u;
    uint32_t ag = ((p >> 8) & 0x00FF00FFu) * f + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    // Alpha and green already sit in the high byte of their lanes, where the result needs them, so
    // this pair is masked without shifting back down.
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

// Red is the lowest byte and alpha the highest; every shift and mask here depends on this order.
inline uint32_t Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

// Premultiplied `s` tinted by the premultiplied factors (0..255 each).
inline uint32_t Tint(uint32_t s, uint32_t mr, uint32_t mg, uint32_t mb, uint32_t ma) {
    return Pack(Div255((s & 0xFF) * mr), Div255(((s >> 8) & 0xFF) * mg),
                Div255(((s >> 16) & 0xFF) * mb), Div255((s >> 24) * ma));
}

inline uint32_t Over(uint32_t s, uint32_t d) {
    // The plain add cannot carry between channels: a premultiplied channel is at most its alpha,
    // and the scaled destination is at most 255 minus that alpha.
    return s + ScaleBytes(d, 255 - (s >> 24));
}

// Premultiplied colour already carries its alpha, so it is added as it is. Sums can reach 510 and
// are capped, and the destination keeps its own alpha.
inline uint32_t AddRgb(uint32_t s, uint32_t d) {
    const uint32_t r = std::min(255u, (s & 0xFF) + (d & 0xFF));
    const uint32_t g = std::min(255u, ((s >> 8) & 0xFF) + ((d >> 8) & 0xFF));
    const uint32_t b = std::min(255u, ((s >> 16) & 0xFF) + ((d >> 16) & 0xFF));
    return Pack(r, g, b, d >> 24);
}

// The whole pixels a quad from `a` to `b` covers: its start and its length cut to whole
// pixels, the way SDL places a rectangle, so both paths put an edge on the same pixel.
inline void Span(float a, float b, int& first, int& end) {
    first = int(a);
    // The length is cut separately from the start: 10.6 to 13.4 gives first 10 and length 2, so
    // end is 12, not 13. A quad narrower than one pixel covers nothing.
    end = first + int(b - a);
}

// Texel indices along one axis for the pixels [from, to) of a quad that covers [first, end)
// and shows t0..t1 of `size` texels: the source is cut to whole texels and stepped in 16.16
// fixed point from the middle of the first pixel, as SDL's scaled copies do.
void TexelsAlong(int from, int to, int first, int end, float t0, float t1, int size,
                 std::vector<int>& out) {
    const bool mirrored = t1 < t0;
    const float lo = std::min(t0, t1), hi = std::max(t0, t1);
    const int start = std::clamp(int(lo * float(size)), 0, size - 1);
    // At least one texel is kept, so a very thin source range still draws something.
    const int count = std::max(1, std::min(size, int(hi * float(size))) - start);
    // Four texels over eight pixels give a step of 32768, half a texel, so k runs 0, 0, 1, 1 and
    // so on. The step comes from the unclipped span, so clipping a quad does not shift its texels.
    const int64_t step = (int64_t(count) << 16) / std::max(1, end - first);
    out.resize(size_t(to - from));
    for (int p = from; p < to; ++p) {
        const int k = std::min(count - 1, int((step / 2 + int64_t(p - first) * step) >> 16));
        out[size_t(p - from)] = start + (mirrored ? count - 1 - k : k);
    }
}

}  // namespace

PixelImage PixelImage::From(const ImageData& image) {
    PixelImage out;
    out.w = image.width;
    out.h = image.height;
    out.px.resize(size_t(out.w) * size_t(out.h));
    // First at the width and end at 0 marks a row as empty. These spans and the opaque flag must
    // be set before Write, which only widens the spans and only clears the flag.
    out.rowFirst.assign(size_t(out.h), out.w);
    out.rowEnd.assign(size_t(out.h), 0);
    out.opaque = true;
    out.Write(0, 0, image);
    return out;
}

// The caller must keep the written rectangle inside the image, as the offsets are used unchecked.
void PixelImage::Write(int x, int y, const ImageData& image) {
    for (int row = 0; row < image.height; ++row) {
        const uint8_t* src = image.pixel(0, row);
        uint32_t* dst = px.data() + size_t(y + row) * size_t(w) + size_t(x);
        int first = image.width, end = 0;
        for (int col = 0; col < image.width; ++col, src += 4) {
            const uint32_t a = src[3];
            dst[col] = Pack(Div255(src[0] * a), Div255(src[1] * a), Div255(src[2] * a), a);
            if (a != 0) {
                first = std::min(first, col);
                end = col + 1;
            }
            // Once false this stays false, even if the transparent texels are later overwritten;
            // that costs the fast copy in Draw but not correctness.
            opaque = opaque && a == 255;
        }
        // The row's visible span only grows: texels it covered may still show elsewhere.
        if (first < end) {
            int& f = rowFirst[size_t(y + row)];
            int& e = rowEnd[size_t(y + row)];
            if (f >= e) {
                f = x + first;
                e = x + end;
            } else {
                f = std::min(f, x + first);
                e = std::max(e, x + end);
            }
        }
    }
}

// The buffer is borrowed, not copied, so it must outlive the drawing. The pitch counts pixels, not
// bytes, and may exceed the width.
void PixelBlitter::Bind(uint32_t* pixels, int width, int height, int pitchPixels) {
    m_px = pixels;
    m_w = width;
    m_h = height;
    m_pitch = pitchPixels;
}

// Ignores the clip and leaves any padding beyond the width untouched.
void PixelBlitter::Clear(uint32_t pixel) {
    for (int y = 0; y < m_h; ++y) std::fill_n(m_px + size_t(y) * size_t(m_pitch), m_w, pixel);
}

// Expects a range already clipped to the buffer. Full alpha overwrites, as blending would give the
// same pixels at more cost.
void PixelBlitter::Fill(int xs, int xe, int ys, int ye, const BlitQuad& q, BlendMode mode) {
    const uint32_t a = q.a;
    const uint32_t s = Pack(Div255(q.r * a), Div255(q.g * a), Div255(q.b * a), a);
    if (a == 0) return;
    for (int y = ys; y < ye; ++y) {
        uint32_t* d = m_px + size_t(y) * size_t(m_pitch);
        if (mode == BlendMode::Additive) {
            for (int x = xs; x < xe; ++x) d[x] = AddRgb(s, d[x]);
        } else if (a == 255) {
            std::fill(d + xs, d + xe, s);
        } else {
            for (int x = xs; x < xe; ++x) d[x] = Over(s, d[x]);
        }
    }
}

RectI PixelBlitter::Bounds() const {
    int cx0 = 0, cy0 = 0, cx1 = m_w, cy1 = m_h;
    if (m_clip) {
        cx0 = std::max(cx0, m_clip->x);
        cy0 = std::max(cy0, m_clip->y);
        cx1 = std::min(cx1, m_clip->x + m_clip->w);
        cy1 = std::min(cy1, m_clip->y + m_clip->h);
    }
    // A clip outside the buffer gives a zero size rather than a negative one: x 120 on a 100 pixel
    // wide buffer yields width 0.
    return {cx0, cy0, std::max(0, cx1 - cx0), std::max(0, cy1 - cy0)};
}

// The mapping uses corners 0, 1 and 3 alone, so the shape is treated as a parallelogram; corner 2
// only widens the bounding box.
void PixelBlitter::DrawTurned(const PixelImage* image, const BlitCorner c[4], const BlitQuad& tint,
                              BlendMode mode) {
    if (!m_px || tint.a == 0) return;
    const RectI b = Bounds();
    // Screen to quad coordinates (s along c0->c1, t along c0->c3).
    const float e1x = c[1].x - c[0].x, e1y = c[1].y - c[0].y;
    const float e2x = c[3].x - c[0].x, e2y = c[3].y - c[0].y;
    const float det = e1x * e2y - e1y * e2x;
    // The determinant is the parallelogram's signed area. A collapsed quad has no inverse mapping,
    // so it draws nothing.
    if (std::fabs(det) < 1e-4f) return;
    const float dsdx = e2y / det, dtdx = -e1y / det;
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, c[i].x);
        maxX = std::max(maxX, c[i].x);
        minY = std::min(minY, c[i].y);
        maxY = std::max(maxY, c[i].y);
    }
    // A pixel counts when its centre lies inside: from 2.5 to 4.5 this gives rows 2 and 3, so
    // boxes sharing an edge do not both claim a row.
    const int ys = std::max(b.y, int(std::ceil(minY - 0.5f)));
    const int ye = std::min(b.y + b.h, int(std::ceil(maxY - 0.5f)));
    const int bx0 = std::max(b.x, int(std::ceil(minX - 0.5f)));
    const int bx1 = std::min(b.x + b.w, int(std::ceil(maxX - 0.5f)));
    if (ys >= ye || bx0 >= bx1) return;
    const float du1 = c[1].u - c[0].u, dv1 = c[1].v - c[0].v;
    const float du2 = c[3].u - c[0].u, dv2 = c[3].v - c[0].v;
    // The AND is 255 only when all four factors are 255.
    const bool tinted = (tint.r & tint.g & tint.b & tint.a) != 255;
    const uint32_t ma = tint.a, mr = Div255(tint.r * ma), mg = Div255(tint.g * ma),
                   mb = Div255(tint.b * ma);
    const uint32_t flat = Pack(mr, mg, mb, ma);
    const float tw = image ? float(image->w) : 0, th = image ? float(image->h) : 0;

    for (int y = ys; y < ye; ++y) {
        // s and t at x = 0 of this row's pixel centres, then the x range where both lie in
        // [0, 1).
        const float ry = float(y) + 0.5f - c[0].y, rx = 0.5f - c[0].x;
        const float s0 = (rx * e2y - ry * e2x) / det, t0 = (e1x * ry - e1y * rx) / det;
        float lo = float(bx0), hi = float(bx1);
        // Narrows [lo, hi) to where v0 + dv * x stays between 0 and 1. With v0 = -2 and dv = 0.1
        // that is x from 20 to 30, so pixels 20 to 29. A coordinate constant along the row either
        // keeps the range or empties it.
        auto within = [&](float v0, float dv) {
            if (std::fabs(dv) < 1e-9f) {
                if (v0 < 0 || v0 >= 1) hi = lo;
                return;
            }
            float a = -v0 / dv, z = (1 - v0) / dv;
            if (a > z) std::swap(a, z);
            lo = std::max(lo, a);
            hi = std::min(hi, z);
        };
        within(s0, dsdx);
        within(t0, dtdx);
        const int xs = std::max(bx0, int(std::ceil(lo))), xe = std::min(bx1, int(std::ceil(hi)));
        if (xs >= xe) continue;
        const int n = xe - xs;
        m_line.resize(size_t(n));
        if (!image) {
            std::fill_n(m_line.data(), n, flat);
        } else {
            // Texel coordinates step linearly along the row: 16.16 fixed point.
            const float s = s0 + dsdx * float(xs), t = t0 + dtdx * float(xs);
            int64_t u = int64_t((c[0].u + s * du1 + t * du2) * tw * 65536.f);
            int64_t v = int64_t((c[0].v + s * dv1 + t * dv2) * th * 65536.f);
            const int64_t du = int64_t((dsdx * du1 + dtdx * du2) * tw * 65536.f);
            const int64_t dv = int64_t((dsdx * dv1 + dtdx * dv2) * th * 65536.f);
            const int64_t lastX = image->w - 1, lastY = image->h - 1;
            const uint32_t* texels = image->px.data();
            for (int i = 0; i < n; ++i, u += du, v += dv) {
                // Rounding can put an end pixel just outside the texture; the clamp holds it to
                // the border texel.
                const int64_t tx = std::clamp<int64_t>(u >> 16, 0, lastX);
                const int64_t ty = std::clamp<int64_t>(v >> 16, 0, lastY);
                uint32_t px = texels[ty * image->w + tx];
                if (tinted) px = Tint(px, mr, mg, mb, ma);
                m_line[size_t(i)] = px;
            }
        }
        uint32_t* d = m_px + size_t(y) * size_t(m_pitch) + xs;
        const uint32_t* src = m_line.data();
        if (mode == BlendMode::Additive) {
            for (int i = 0; i < n; ++i) d[i] = AddRgb(src[i], d[i]);
        } else {
            for (int i = 0; i < n; ++i) {
                const uint32_t sa = src[i] >> 24;
                if (sa == 255)
                    d[i] = src[i];
                else if (sa != 0)
                    d[i] = Over(src[i], d[i]);
            }
        }
    }
}

void PixelBlitter::Draw(const PixelImage* image, const BlitQuad& q, BlendMode mode) {
    // Written as negated comparisons so that NaN coordinates are rejected too.
    if (!m_px || !(q.x1 > q.x0) || !(q.y1 > q.y0)) return;
    const RectI b = Bounds();
    const int cx0 = b.x, cy0 = b.y, cx1 = b.x + b.w, cy1 = b.y + b.h;
    int qx0, qx1, qy0, qy1;
    Span(q.x0, q.x1, qx0, qx1);
    Span(q.y0, q.y1, qy0, qy1);
    if (qx0 >= qx1 || qy0 >= qy1) return;
    const int xs = std::max(cx0, qx0), xe = std::min(cx1, qx1);
    const int ys = std::max(cy0, qy0), ye = std::min(cy1, qy1);
    if (xs >= xe || ys >= ye) return;
    if (!image || image->w <= 0 || image->h <= 0) {
        Fill(xs, xe, ys, ye, q, mode);
        return;
    }

    const int n = xe - xs;
    TexelsAlong(xs, xe, qx0, qx1, q.u0, q.u1, image->w, m_cols);
    TexelsAlong(ys, ye, qy0, qy1, q.v0, q.v1, image->h, m_rows);
    const bool tinted = (q.r & q.g & q.b & q.a) != 255;
    const uint32_t ma = q.a, mr = Div255(q.r * ma), mg = Div255(q.g * ma), mb = Div255(q.b * ma);
    if (ma == 0) return;
    // Plain copying is right only if no texel needs blending, tinting or adding.
    const bool copy = mode == BlendMode::Alpha && image->opaque && !tinted;
    const int* cols = m_cols.data();

    for (int y = ys; y < ye; ++y) {
        const int ty = m_rows[size_t(y - ys)];
        const int first = image->rowFirst[size_t(ty)], end = image->rowEnd[size_t(ty)];
        if (first >= end) continue;  // a fully transparent row
        // The columns of the quad that show texels of the row's visible span (the texel
        // columns run monotonically, so they form one run).
        int i0 = 0, i1 = n;
        while (i0 < i1 && (cols[i0] < first || cols[i0] >= end)) ++i0;
        while (i1 > i0 && (cols[i1 - 1] < first || cols[i1 - 1] >= end)) --i1;
        const uint32_t* src = image->px.data() + size_t(ty) * size_t(image->w);
        uint32_t* d = m_px + size_t(y) * size_t(m_pitch) + xs;
        if (copy) {
            for (int i = i0; i < i1; ++i) d[i] = src[cols[i]];
        } else if (mode == BlendMode::Additive) {
            for (int i = i0; i < i1; ++i) {
                uint32_t s = src[cols[i]];
                if (tinted) s = Tint(s, mr, mg, mb, ma);
                d[i] = AddRgb(s, d[i]);
            }
        } else if (!tinted) {
            for (int i = i0; i < i1; ++i) {
                const uint32_t s = src[cols[i]];
                const uint32_t sa = s >> 24;
                if (sa == 255)
                    d[i] = s;
                else if (sa != 0)
                    d[i] = Over(s, d[i]);
            }
        } else {
            for (int i = i0; i < i1; ++i) {
                const uint32_t s = Tint(src[cols[i]], mr, mg, mb, ma);
                // Tinting can round a faint texel's alpha to 0, and its colour is then 0 as well,
                // so skipping it changes nothing. Full alpha needs no case of its own, since Over
                // then scales the destination to 0.
                if (s >> 24) d[i] = Over(s, d[i]);
            }
        }
    }
}

}  // namespace eng
