#pragma once
// Upright quads (textured or flat) drawn straight into 32-bit RGBA memory, the in-memory
// renderer's fast path: the nearest texel at each pixel centre, premultiplied alpha in integer
// maths, and the fully transparent ends of every source row skipped. A texture keeps a
// premultiplied copy of its pixels for it. What is not an upright quad stays with SDL.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ImageData.h"
#include "engine/render/Renderer.h"

namespace eng {

// Premultiplied pixels (R, G, B, A bytes in memory order) and, per row, the span outside of
// which every texel is fully transparent.
struct PixelImage {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    std::vector<int> rowFirst, rowEnd;
    bool opaque = false;
    static PixelImage From(const ImageData& image);
    // Writes `image` over the texels from (x, y) on (it must lie inside).
    void Write(int x, int y, const ImageData& image);
};

// Where the quad lands in pixels (x0 < x1, y0 < y1) and what part of the texture it shows:
// u0 > u1 or v0 > v1 mirror it.
struct BlitQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
    uint8_t r, g, b, a;
};

// A corner of a turned quad: where it lands and the texture coordinate it shows.
struct BlitCorner {
    float x, y, u, v;
};

class PixelBlitter {
  public:
    void Bind(uint32_t* pixels, int width, int height, int pitchPixels);
    void SetClip(std::optional<RectI> clip) { m_clip = clip; }
    void Clear(uint32_t pixel);
    // Draws `q` with `image` (null: a flat colour).
    void Draw(const PixelImage* image, const BlitQuad& q, BlendMode mode);
    // Draws a parallelogram (a turned or skewed quad) given by its corners in order around,
    // the texture mapped across it affinely; `tint` as in BlitQuad (its x0..v1 unused).
    void DrawTurned(const PixelImage* image, const BlitCorner c[4], const BlitQuad& tint,
                    BlendMode mode);

  private:
    void Fill(int xs, int xe, int ys, int ye, const BlitQuad& q, BlendMode mode);
    // The drawable part of the output: the clip within the surface.
    RectI Bounds() const;

    uint32_t* m_px = nullptr;
    int m_w = 0, m_h = 0, m_pitch = 0;
    std::optional<RectI> m_clip;
    std::vector<int> m_cols, m_rows;  // texel column and row of each pixel of the quad
    std::vector<uint32_t> m_line;     // one row of a turned quad's texels
};

}  // namespace eng
