#include "engine/backend/sdl/SdlText.h"

#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/ui/Utf8.h"

namespace eng {
namespace {
constexpr int kMinSize = 1, kMaxSize = 512;
// Sizes outside the range are pulled to its ends, so 0 opens at 1, and 600 and 900 share the cache
// entry for 512.
int ClampSize(int s) {
    return std::clamp(s, kMinSize, kMaxSize);
}
}  // namespace

SdlText::SdlText(std::string fontFile) : m_file(std::move(fontFile)) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(m_file, ec))
        throw std::runtime_error(fmt::format(
            "font file not found: {} (install the package fonts-wqy-microhei)", m_file));
    if (TTF_Init() != 0)
        throw std::runtime_error(fmt::format("cannot start SDL_ttf: {}", TTF_GetError()));
    m_ttfStarted = true;
    // Open one size now so an unreadable file fails here rather than mid-frame.
    if (!Font(TextStyle{}.fontSize, false)) {
        std::string err = TTF_GetError();
        TTF_Quit();
        m_ttfStarted = false;
        throw std::runtime_error(fmt::format("cannot read the font {}: {}", m_file, err));
    }
    // A font that kerns none of these common pairs kerns none: its lines are then not asked
    // about every pair.
    m_kerns = true;
    bool kerns = false;
    for (const char32_t* pair : {U"AV", U"To", U"Wa", U"Ty", U"LT", U"Yo", U"P.", U"F,"})
        kerns = Kerning(pair[0], pair[1], kKerningSize) != 0 || kerns;
    m_kerns = kerns;
}

SdlText::~SdlText() {
    for (auto& [key, face] : m_fonts) TTF_CloseFont(face.font);
    m_fonts.clear();
    if (m_ttfStarted) TTF_Quit();
}

const SdlText::Face* SdlText::Font(int size, bool bold) {
    const auto key = std::make_pair(ClampSize(size), bold);
    if (auto it = m_fonts.find(key); it != m_fonts.end()) return &it->second;
    TTF_Font* f = TTF_OpenFontIndex(m_file.c_str(), key.first, 0);
    if (!f) {
        EngineLog::Error(fmt::format("cannot open the font {} at size {}: {}", m_file, key.first,
                                     TTF_GetError()));
        return nullptr;
    }
    if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    return &m_fonts.emplace(key, Face{f, TTF_FontHeight(f)}).first->second;
}

const SdlText::Metrics* SdlText::GlyphMetrics(char32_t cp, int size, bool bold) {
    const uint64_t key = uint64_t(cp) | uint64_t(size) << 32 | uint64_t(bold) << 48;
    if (auto it = m_metrics.find(key); it != m_metrics.end()) return &it->second;
    const Face* face = Font(size, bold);
    // The pen advances as the regular weight's does (SDL_ttf lays bold out so too); the ink
    // is the weight's own.
    const Face* regular = bold ? Font(size, false) : face;
    if (!face || !regular) return nullptr;
    Metrics m;
    int minY = 0, maxY = 0, ignored = 0;
    if (TTF_GlyphMetrics32(face->font, Uint32(cp), &m.minX, &m.maxX, &minY, &maxY, &ignored) != 0 ||
        TTF_GlyphMetrics32(regular->font, Uint32(cp), &ignored, &ignored, &minY, &maxY,
                           &m.advance) != 0)
        return nullptr;
    if (m_metrics.size() >= kMaxMetrics) m_metrics.clear();
    return &m_metrics.emplace(key, m).first->second;
}

int SdlText::Kerning(char32_t a, char32_t b, int size) {
    // Chinese, Japanese and Korean characters are not kerned; skipping them keeps the pairs
    // measured few.
    if (!m_kerns || Utf8::IsWide(a) || Utf8::IsWide(b)) return 0;
    const uint64_t key = uint64_t(a) | uint64_t(b) << 21;
    auto it = m_kerning.find(key);
    if (it == m_kerning.end()) {
        // SDL_ttf shapes a line with the font's own pair positioning, which it does not offer
        // pair by pair: the pair's width as it lays it out, against its width unkerned.
        const Face* face = Font(kKerningSize, false);
        const Metrics* ma = GlyphMetrics(a, kKerningSize, false);
        const Metrics* mb = GlyphMetrics(b, kKerningSize, false);
        std::string both;
        Utf8::Append(both, a);
        Utf8::Append(both, b);
        int shaped = 0, h = 0, k = 0;
        if (face && ma && mb && TTF_SizeUTF8(face->font, both.c_str(), &shaped, &h) == 0) {
            const int left = std::min({0, ma->minX, ma->advance + mb->minX});
            const int right =
                std::max({ma->maxX, ma->advance + mb->maxX, ma->advance + mb->advance});
            k = shaped - (right - left);
        }
        if (m_kerning.size() >= kMaxMetrics) m_kerning.clear();
        it = m_kerning.emplace(key, k).first;
    }
    return int(std::lround(double(it->second) * size / kKerningSize));
}

Vec2 SdlText::LayOutLine(std::string_view utf8, const TextStyle& style,
                         std::vector<GlyphPlace>* places) {
    if (places) places->clear();
    if (utf8.empty()) return {};
    const int size = ClampSize(style.fontSize);
    const Face* face = Font(size, style.bold);
    if (!face) return {};
    int pen = 0, left = 0, right = 0;
    char32_t prev = 0;
    size_t pos = 0;
    char32_t cp;
    while (Utf8::Next(utf8, pos, cp)) {
        if (cp < 32) continue;  // controls draw nothing
        const Metrics* m = GlyphMetrics(cp, size, style.bold);
        if (!m) continue;
        if (prev) pen += Kerning(prev, cp, size);
        left = std::min(left, pen + m->minX);
        right = std::max(right, pen + m->maxX);
        if (places) places->push_back({cp, pen});
        pen += m->advance;
        right = std::max(right, pen);
        prev = cp;
    }
    if (places)
        for (GlyphPlace& p : *places) p.x -= left;
    return {float(right - left), float(face->height)};
}

GlyphImage SdlText::RenderGlyph(char32_t cp, const TextStyle& style) {
    GlyphImage out;
    const int size = ClampSize(style.fontSize);
    const Face* face = Font(size, style.bold);
    const Metrics* m = GlyphMetrics(cp, size, style.bold);
    if (!face || !m || cp < 32) return out;
    SDL_Surface* s =
        TTF_RenderGlyph32_Blended(face->font, Uint32(cp), SDL_Color{255, 255, 255, 255});
    if (!s) return out;  // a space or a control: nothing to draw
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return out;
    // Only the inked part is kept: the surface is a whole line high.
    SDL_LockSurface(rgba);
    auto alpha = [&](int x, int y) {
        return static_cast<const uint8_t*>(
            rgba->pixels)[size_t(y) * size_t(rgba->pitch) + size_t(x) * 4 + 3];
    };
    int x0 = rgba->w, x1 = 0, y0 = rgba->h, y1 = 0;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (alpha(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y + 1);
            }
    if (x0 < x1) {
        out.image.width = x1 - x0;
        out.image.height = y1 - y0;
        out.image.rgba.assign(size_t(out.image.width) * size_t(out.image.height) * 4, 255);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) out.image.pixel(x - x0, y - y0)[3] = alpha(x, y);
        // SDL_ttf puts the pen where the glyph's ink reaching left of it begins.
        out.left = x0 + std::min(0, m->minX);
        out.top = y0;
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

bool SdlText::HasGlyph(char32_t cp) {
    const Face* f = Font(TextStyle{}.fontSize, false);
    return f && TTF_GlyphIsProvided32(f->font, Uint32(cp)) != 0;
}

}  // namespace eng
