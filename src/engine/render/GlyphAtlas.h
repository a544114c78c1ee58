#pragma once
// Text drawn from glyphs rasterised once: each glyph (code point, pixel size, weight) is drawn
// into a page of a glyph atlas the first time it shows, and a line is drawn as a run of
// quads out of the pages, one draw per page it uses. A label whose text changes every frame
// (a coin counter, a timer) then rasterises nothing and allocates nothing once its glyphs
// have been seen. The pages are bounded: when they are all full, the one used least recently
// is emptied and filled again (logged once). One atlas belongs to one renderer.
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace eng {

class GlyphAtlas {
  public:
    static constexpr int kDefaultPageSize = 1024;
    static constexpr int kDefaultMaxPages = 4;

    // `text` may be null (nothing is drawn).
    GlyphAtlas(IRenderer& renderer, ITextRasterizer* text, int pageSize = kDefaultPageSize,
               int maxPages = kDefaultMaxPages);

    // Draws one line tinted with `color`. `toTarget` maps the line's pixels (x right, y down
    // from the top-left of the box LayOutLine measures) to the renderer's pixels.
    void DrawLine(std::string_view utf8, const TextStyle& style, const Mat3& toTarget, Color color);
    // Call once per frame: pages are reused least recently used first.
    void BeginFrame() { ++m_frame; }
    void Clear();

    ITextRasterizer* text() const { return m_text; }
    size_t bytes() const { return m_pages.size() * size_t(m_pageSize) * size_t(m_pageSize) * 4; }
    int pageCount() const { return int(m_pages.size()); }
    // Glyphs rasterised and pages emptied for reuse so far (tests, benchmarks).
    int rasterizations() const { return m_rasterizations; }
    int evictions() const { return m_evictions; }

  private:
    struct Slot {
        int page = -1;  // -1: the glyph shows nothing
        int x = 0, y = 0, w = 0, h = 0;
        int left = 0, top = 0;
    };
    struct Shelf {
        int y = 0, h = 0, x = 0;
    };
    struct Page {
        TexturePtr texture;
        std::vector<Shelf> shelves;
        int nextY = 0;
        long lastUsed = 0;
        std::vector<Vertex> quads;  // this line's quads waiting to be drawn
    };
    const Slot* Find(char32_t cp, const TextStyle& style);
    bool PlaceOn(Page& page, int w, int h, int& x, int& y) const;
    // A page with room for a w x h cell: a new one while there may be more, else the least
    // recently used one emptied. -1 when none can hold it.
    int PageFor(int w, int h, int& x, int& y);
    void Flush();

    IRenderer& m_renderer;
    ITextRasterizer* m_text;
    int m_pageSize, m_maxPages;
    std::vector<Page> m_pages;
    std::unordered_map<uint64_t, Slot> m_slots;
    std::vector<GlyphPlace> m_places;
    std::vector<int> m_indices;
    long m_frame = 1;
    int m_rasterizations = 0, m_evictions = 0;
    bool m_reportedFull = false, m_reportedTooBig = false;
};

}  // namespace eng
