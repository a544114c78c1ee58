/*
 * Carries drawing calls given in canvas space over to one renderer, turning y round on the way.
 * Art and text come from the shared texture cache. Clips form a stack whose top is what the
 * renderer currently uses, so each PushClip needs its PopClip before drawing outside the rectangle
 * goes on. The output height is read once at construction, and every flip relies on it.
 */
#include "engine/render/RendererDrawContext.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace eng {

RendererDrawContext::RendererDrawContext(IRenderer& renderer, TextureCache& cache)
    : m_renderer(renderer),
      m_cache(cache),
      m_width(renderer.OutputWidth()),
      m_height(renderer.OutputHeight()) {}

RendererDrawContext::~RendererDrawContext() {
    // A drawer that forgot a PopClip must not clip whatever is drawn after this context.
    if (!m_clips.empty()) m_renderer.SetClip(std::nullopt);
}

TexturePtr RendererDrawContext::Sprite(const std::string& path, int pixelWidth, int pixelHeight) {
    return m_cache.Sprite(path, pixelWidth, pixelHeight);
}

TexturePtr RendererDrawContext::Silhouette(const std::string& path, int pixelWidth,
                                           int pixelHeight) {
    return m_cache.Silhouette(path, pixelWidth, pixelHeight);
}

Vec2 RendererDrawContext::MeasureText(std::string_view utf8, const TextStyle& style) {
    ITextRasterizer* text = m_cache.glyphs().text();
    // Without a rasterizer a line measures zero by zero.
    return text ? text->Measure(utf8, style) : Vec2{};
}

void RendererDrawContext::DrawTextLine(std::string_view utf8, const TextStyle& style,
                                       const Mat3& toCanvas, Color color) {
    // Canvas points (y up) to renderer pixels (y down).
    const Mat3 flip{1, 0, 0, -1, 0, float(m_height)};
    // The line's own transform applies first and the flip last: at a height of 600, canvas y 100
    // lands on pixel row 500.
    m_cache.glyphs().DrawLine(utf8, style, flip * toCanvas, color);
}

TexturePtr RendererDrawContext::Generated(const std::string& key,
                                          const std::function<ImageData()>& make) {
    return m_cache.Generated(key, make);
}

void RendererDrawContext::DrawQuad(const Texture* tex, const Vec2 corners[4], Rect uv, Color color,
                                   BlendMode blend) {
    const float h = float(m_height);
    // uv: v grows downwards from the top, so the top corners take uv.y. The top-left corner
    // goes first: SDL's software renderer copies an upright quad pixel-exactly only when its
    // corners come in screen order.
    const Vertex v[4] = {
        {{corners[3].x, h - corners[3].y}, color, {uv.x, uv.y}},
        {{corners[2].x, h - corners[2].y}, color, {uv.x + uv.w, uv.y}},
        {{corners[1].x, h - corners[1].y}, color, {uv.x + uv.w, uv.y + uv.h}},
        {{corners[0].x, h - corners[0].y}, color, {uv.x, uv.y + uv.h}},
    };
    // Two triangles that share the diagonal from top-left to bottom-right.
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    m_renderer.DrawGeometry(tex, v, 4, idx, 6, blend);
}

void RendererDrawContext::DrawTriangles(const Texture* tex, const std::vector<Vertex>& vertices,
                                        const std::vector<int>& indices, BlendMode blend) {
    if (vertices.empty()) return;
    // The caller's vertices are const, so the flip is done on a copy, whose storage is kept for
    // the next call.
    m_scratch = vertices;
    const float h = float(m_height);
    for (Vertex& v : m_scratch) v.pos.y = h - v.pos.y;
    m_renderer.DrawGeometry(tex, m_scratch.data(), int(m_scratch.size()),
                            indices.empty() ? nullptr : indices.data(), int(indices.size()), blend);
}

void RendererDrawContext::PushClip(Rect rect) {
    // Canvas rectangle (y up) to renderer pixels (y down), rounded outwards.
    const int x0 = int(std::floor(rect.x)), x1 = int(std::ceil(rect.xMax()));
    // The upper canvas edge gives the first row. At a height of 600, a rectangle from y 10.5 to
    // 30.5 covers rows 569 up to 590, which is 21 rows for a height of 20, so partly covered rows
    // stay visible.
    const int y0 = int(std::floor(float(m_height) - rect.yMax())),
              y1 = int(std::ceil(float(m_height) - rect.y));
    RectI r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (!m_clips.empty()) {
        const RectI& p = m_clips.back();
        const int ix0 = std::max(r.x, p.x), iy0 = std::max(r.y, p.y);
        const int ix1 = std::min(r.x + r.w, p.x + p.w), iy1 = std::min(r.y + r.h, p.y + p.h);
        // Rectangles that do not meet would give a negative size: a parent over x 0 to 100 and a
        // child over 150 to 200 give 100 - 150, held at 0. The empty clip is still pushed, so its
        // PopClip has an entry to remove.
        r = {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
    }
    m_clips.push_back(r);
    ApplyClip();
}

void RendererDrawContext::PopClip() {
    if (m_clips.empty()) {
        EngineLog::Warning("PopClip without a matching PushClip");
        return;
    }
    // Entries are stored already intersected, so the one beneath is the enclosing clip as it was
    // and nothing needs working out again.
    m_clips.pop_back();
    ApplyClip();
}

void RendererDrawContext::ApplyClip() {
    if (m_clips.empty())
        m_renderer.SetClip(std::nullopt);
    else
        m_renderer.SetClip(m_clips.back());
}

}  // namespace eng
