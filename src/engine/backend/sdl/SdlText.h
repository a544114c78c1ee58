#pragma once
// Text rasteriser over SDL_ttf with one font that covers every shipped language. Fonts are
// opened once per (pixel size, bold) and kept for the life of this object; so are the
// metrics of every glyph laid out, so measuring a line that changes every frame (a coin
// counter) asks SDL_ttf nothing once its glyphs have been seen. Glyph pixels are white with
// the coverage in alpha; the caller tints them.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/render/Renderer.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

class SdlText : public ITextRasterizer {
  public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    // Throws std::runtime_error naming the file when the font is missing or unreadable.
    explicit SdlText(std::string fontFile = kDefaultFont);
    ~SdlText() override;
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    Vec2 LayOutLine(std::string_view utf8, const TextStyle& style,
                    std::vector<GlyphPlace>* places) override;
    GlyphImage RenderGlyph(char32_t cp, const TextStyle& style) override;

    // Whether the font draws `cp` itself (false: it would show as a box).
    bool HasGlyph(char32_t cp);

    const std::string& fontFile() const { return m_file; }
    int openFonts() const { return int(m_fonts.size()); }

  private:
    struct Face {
        TTF_Font* font = nullptr;
        int height = 0;
    };
    struct Metrics {
        int advance = 0;
        int minX = 0, maxX = 0;  // ink from the pen
    };
    const Face* Font(int size, bool bold);
    const Metrics* GlyphMetrics(char32_t cp, int size, bool bold);
    // How much closer (negative) or further the font's shaping puts `b` after `a` at `size`.
    int Kerning(char32_t a, char32_t b, int size);
    // Kerning at this size, scaled to the size asked: pairs are measured once for every size.
    static constexpr int kKerningSize = 128;
    static constexpr size_t kMaxMetrics = size_t(1) << 16;

    std::string m_file;
    bool m_ttfStarted = false;
    std::map<std::pair<int, bool>, Face> m_fonts;
    std::unordered_map<uint64_t, Metrics> m_metrics;  // by code point, size and weight
    std::unordered_map<uint64_t, int> m_kerning;      // by pair, at kKerningSize
    bool m_kerns = false;                             // the font kerns pairs
};

}  // namespace eng
