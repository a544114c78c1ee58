#include "engine/backend/sdl/SdlText.h"

#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/core/Log.h"

namespace eng {
namespace {
constexpr int kMinSize = 1, kMaxSize = 512;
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
    if (!Font(TextStyle{})) {
        std::string err = TTF_GetError();
        TTF_Quit();
        m_ttfStarted = false;
        throw std::runtime_error(fmt::format("cannot read the font {}: {}", m_file, err));
    }
}

SdlText::~SdlText() {
    for (auto& [key, font] : m_fonts) TTF_CloseFont(font);
    m_fonts.clear();
    if (m_ttfStarted) TTF_Quit();
}

TTF_Font* SdlText::Font(const TextStyle& style) {
    const auto key = std::make_pair(ClampSize(style.fontSize), style.bold);
    if (auto it = m_fonts.find(key); it != m_fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(m_file.c_str(), key.first, 0);
    if (!f) return nullptr;
    if (key.second) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    m_fonts[key] = f;
    return f;
}

ImageData SdlText::Render(const std::string& utf8, const TextStyle& style) {
    ImageData out;
    if (utf8.empty()) return out;
    TTF_Font* font = Font(style);
    if (!font) {
        EngineLog::Error(fmt::format("cannot open the font {} at size {}: {}", m_file,
                                     style.fontSize, TTF_GetError()));
        return out;
    }
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = nullptr;
    const bool multiLine = style.wrapWidth > 0 || utf8.find('\n') != std::string::npos;
    if (multiLine) {
        TTF_SetFontWrappedAlign(font, style.align == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                      : style.align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                         : TTF_WRAPPED_ALIGN_LEFT);
        s = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white,
                                           Uint32(std::max(0, style.wrapWidth)));
    } else {
        s = TTF_RenderUTF8_Blended(font, utf8.c_str(), white);
    }
    if (!s) {
        // A run of only spaces or controls can give no surface; that is not worth an error.
        EngineLog::Warning(
            fmt::format("text not rendered ({}): '{}'", TTF_GetError(), utf8.substr(0, 40)));
        return out;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return out;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < out.height; ++y) {
        const uint8_t* src =
            static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
        uint8_t* dst = out.pixel(0, y);
        for (int x = 0; x < out.width; ++x) {
            dst[x * 4 + 0] = dst[x * 4 + 1] = dst[x * 4 + 2] = 255;
            dst[x * 4 + 3] = src[x * 4 + 3];
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

Vec2 SdlText::Measure(const std::string& utf8, const TextStyle& style) {
    if (utf8.empty()) return {};
    if (style.wrapWidth > 0 || utf8.find('\n') != std::string::npos) {
        ImageData img = Render(utf8, style);
        return {float(img.width), float(img.height)};
    }
    const MeasureView key{utf8, style.fontSize, style.bold};
    if (auto it = m_measures.find(key); it != m_measures.end()) return it->second;
    TTF_Font* font = Font(style);
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return {};
    if (m_measures.size() >= kMaxMeasures) m_measures.clear();
    const Vec2 size{float(w), float(h)};
    m_measures.emplace(MeasureKey{utf8, style.fontSize, style.bold}, size);
    return size;
}

size_t SdlText::MeasureHash::operator()(const MeasureView& k) const {
    return std::hash<std::string_view>{}(k.text) ^ (size_t(k.fontSize) << 1) ^ size_t(k.bold);
}

bool SdlText::HasGlyph(char32_t cp) {
    TTF_Font* f = Font(TextStyle{});
    return f && TTF_GlyphIsProvided32(f, Uint32(cp)) != 0;
}

}  // namespace eng
