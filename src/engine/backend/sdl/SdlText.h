#pragma once
// Text rasteriser over SDL_ttf with one Latin-and-Chinese font. Fonts are opened once per
// (pixel size, bold) and kept for the life of this object. Output is white with the glyph
// coverage in alpha; the caller tints it.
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

    // Empty text gives an empty image.
    ImageData Render(const std::string& utf8, const TextStyle& style) override;
    Vec2 Measure(const std::string& utf8, const TextStyle& style) override;

    // Whether the font draws `cp` itself (false: it would show as a box).
    bool HasGlyph(char32_t cp);

    const std::string& fontFile() const { return m_file; }
    int openFonts() const { return int(m_fonts.size()); }

  private:
    TTF_Font* Font(const TextStyle& style);

    // Widths of single lines already measured: SDL_ttf allocates on every measure, and a frame
    // measures the same labels again whenever their layout is redone.
    struct MeasureKey {
        std::string text;
        int fontSize = 0;
        bool bold = false;
    };
    struct MeasureView {
        std::string_view text;
        int fontSize = 0;
        bool bold = false;
    };
    struct MeasureHash {
        using is_transparent = void;
        size_t operator()(const MeasureView& k) const;
        size_t operator()(const MeasureKey& k) const { return (*this)(View(k)); }
    };
    struct MeasureEq {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            const MeasureView x = View(a), y = View(b);
            return x.text == y.text && x.fontSize == y.fontSize && x.bold == y.bold;
        }
    };
    static MeasureView View(const MeasureKey& k) { return {k.text, k.fontSize, k.bold}; }
    static MeasureView View(const MeasureView& k) { return k; }
    static constexpr size_t kMaxMeasures = 8192;

    std::string m_file;
    bool m_ttfStarted = false;
    std::map<std::pair<int, bool>, TTF_Font*> m_fonts;
    std::unordered_map<MeasureKey, Vec2, MeasureHash, MeasureEq> m_measures;
};

}  // namespace eng
