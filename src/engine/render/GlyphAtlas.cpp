/*
 * Turns a line of text into textured quads by way of cached glyph cells packed on shelves inside
 * square pages. DrawLine lays the line out, asks Find for each glyph's slot and queues a quad on
 * that slot's page; Flush then sends one draw for each page with quads waiting. On a miss Find
 * rasterises the glyph, and PageFor and PlaceOn choose its cell. Slots refer to pages by index, so
 * emptying a page has to drop its slots, and quads already queued must be drawn before their
 * texels are overwritten.
 */
#include "engine/render/GlyphAtlas.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {
namespace {
// Transparent texels around every glyph, so a filtering renderer does not blend in its
// neighbours.
constexpr int kPad = 1;
}  // namespace

GlyphAtlas::GlyphAtlas(IRenderer& renderer, ITextRasterizer* text, int pageSize, int maxPages)
    : m_renderer(renderer),
      m_text(text),
      m_pageSize(std::max(16, pageSize)),
      m_maxPages(std::max(1, maxPages)) {}

// Slots hold page indexes, so both containers go together. The counters and the once-only warning
// flags keep their values.
void GlyphAtlas::Clear() {
    m_pages.clear();
    m_slots.clear();
}

// Shelves are stacked in order of y, so the first match is the lowest. A shelf 20 high takes cells
// 15 to 20 high; a cell of 14 (56 < 60) looks further. When it returns false, x, y and the page
// are unchanged.
bool GlyphAtlas::PlaceOn(Page& page, int w, int h, int& x, int& y) const {
    // The lowest shelf it fits that wastes little of its height, else a new shelf.
    for (Shelf& s : page.shelves)
        if (h <= s.h && h * 4 >= s.h * 3 && s.x + w <= m_pageSize) {
            x = s.x;
            y = s.y;
            s.x += w;
            return true;
        }
    if (page.nextY + h > m_pageSize || w > m_pageSize) return false;
    // The new shelf's free space starts at w because this cell takes its left end.
    page.shelves.push_back({page.nextY, h, w});
    x = 0;
    y = page.nextY;
    page.nextY += h;
    return true;
}

int GlyphAtlas::PageFor(int w, int h, int& x, int& y) {
    // Checked first, so a cell larger than a page never costs the cached glyphs of a page.
    if (w > m_pageSize || h > m_pageSize) return -1;
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (PlaceOn(m_pages[i], w, h, x, y)) return int(i);
    if (int(m_pages.size()) < m_maxPages) {
        ImageData blank;
        blank.width = blank.height = m_pageSize;
        blank.rgba.assign(size_t(m_pageSize) * size_t(m_pageSize) * 4, 0);
        Page page;
        page.texture = m_renderer.CreateTexture(blank);
        if (!page.texture) return -1;
        m_pages.push_back(std::move(page));
        const int i = int(m_pages.size()) - 1;
        return PlaceOn(m_pages[size_t(i)], w, h, x, y) ? i : -1;
    }
    // All full: the quads of the line so far go out first, as they show the old glyphs.
    Flush();
    const auto lru = std::min_element(m_pages.begin(), m_pages.end(),
                                      [](auto& a, auto& b) { return a.lastUsed < b.lastUsed; });
    const int i = int(lru - m_pages.begin());
    // These slots point at texels about to be overwritten. Once erased, their glyphs are
    // rasterised again when next needed.
    for (auto it = m_slots.begin(); it != m_slots.end();)
        it = it->second.page == i ? m_slots.erase(it) : std::next(it);
    lru->shelves.clear();
    lru->nextY = 0;
    m_evictions++;
    if (!m_reportedFull) {
        m_reportedFull = true;
        EngineLog::Warning(fmt::format(
            "the glyph atlas is full ({} pages of {} pixels): its pages are reused, least "
            "recently used first",
            m_pages.size(), m_pageSize));
    }
    return PlaceOn(*lru, w, h, x, y) ? i : -1;
}

// Needs a non-null m_text, which DrawLine checks. The returned pointer holds until a later call
// empties that slot's page or Clear runs, so use it before finding the next glyph.
const GlyphAtlas::Slot* GlyphAtlas::Find(char32_t cp, const TextStyle& style) {
    const uint64_t key =
        uint64_t(cp) | uint64_t(uint32_t(style.fontSize)) << 32 | uint64_t(style.bold) << 48;
    if (auto it = m_slots.find(key); it != m_slots.end()) return &it->second;
    GlyphImage glyph = m_text->RenderGlyph(cp, style);
    m_rasterizations++;
    Slot slot;
    // A glyph without ink skips this block and is stored with page -1, so it is not rasterised
    // again on each use.
    if (!glyph.image.empty()) {
        // The cell is uploaded with its transparent border: a reused page still holds old ink.
        ImageData cell;
        cell.width = glyph.image.width + 2 * kPad;
        cell.height = glyph.image.height + 2 * kPad;
        cell.rgba.assign(size_t(cell.width) * size_t(cell.height) * 4, 0);
        for (int y = 0; y < glyph.image.height; ++y)
            std::copy_n(glyph.image.pixel(0, y), size_t(glyph.image.width) * 4,
                        cell.pixel(kPad, y + kPad));
        int x = 0, y = 0;
        const int page = PageFor(cell.width, cell.height, x, y);
        if (page >= 0 &&
            m_renderer.UpdateTexture(m_pages[size_t(page)].texture.get(), x, y, cell)) {
            // The slot records the ink without its border: a 10x12 glyph in a cell at (0, 0) takes
            // 12x14 texels and is stored at (1, 1) as 10x12.
            slot = {page,       x + kPad, y + kPad, glyph.image.width, glyph.image.height,
                    glyph.left, glyph.top};
        } else if (!m_reportedTooBig) {
            m_reportedTooBig = true;
            EngineLog::Warning(
                fmt::format("a {}x{} glyph has no room in the glyph atlas: not drawn",
                            glyph.image.width, glyph.image.height));
        }
    }
    return &m_slots.emplace(key, slot).first->second;
}

void GlyphAtlas::DrawLine(std::string_view utf8, const TextStyle& style, const Mat3& toTarget,
                          Color color) {
    if (!m_text || utf8.empty() || color.a <= 0) return;
    m_text->LayOutLine(utf8, style, &m_places);
    const float inv = 1.f / float(m_pageSize);
    for (const GlyphPlace& place : m_places) {
        const Slot* s = Find(place.cp, style);
        if (s->page < 0) continue;
        // Taken after Find, which may add a page and so move the elements of m_pages.
        Page& page = m_pages[size_t(s->page)];
        page.lastUsed = m_frame;
        const float x0 = float(place.x + s->left), y0 = float(s->top);
        const float x1 = x0 + float(s->w), y1 = y0 + float(s->h);
        const float u0 = float(s->x) * inv, v0 = float(s->y) * inv;
        const float u1 = float(s->x + s->w) * inv, v1 = float(s->y + s->h) * inv;
        // Top-left, top-right, bottom-right, bottom-left: the order upright quads are copied in.
        page.quads.push_back({toTarget.Apply({x0, y0}), color, {u0, v0}});
        page.quads.push_back({toTarget.Apply({x1, y0}), color, {u1, v0}});
        page.quads.push_back({toTarget.Apply({x1, y1}), color, {u1, v1}});
        page.quads.push_back({toTarget.Apply({x0, y1}), color, {u0, v1}});
    }
    // Nothing stays queued after the call, so the text keeps its place among the caller's other
    // draws.
    Flush();
}

void GlyphAtlas::Flush() {
    for (Page& page : m_pages) {
        if (page.quads.empty()) continue;
        const size_t quads = page.quads.size() / 4;
        // The index list only grows and is shared by the pages, as its pattern depends on the quad
        // number alone: the second quad gets 4, 5, 6, 4, 6, 7.
        while (m_indices.size() < quads * 6) {
            const int v = int(m_indices.size() / 6 * 4);
            for (int i : {0, 1, 2, 0, 2, 3}) m_indices.push_back(v + i);
        }
        m_renderer.DrawGeometry(page.texture.get(), page.quads.data(), int(page.quads.size()),
                                m_indices.data(), int(quads * 6), BlendMode::Alpha);
        page.quads.clear();
    }
}

}  // namespace eng
