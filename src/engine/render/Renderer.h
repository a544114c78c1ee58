#pragma once
// The drawing interface the engine renders through. Everything on screen (sprites,
// interface images, text, fills, overlays with holes) is reduced to textured, coloured
// triangles in window pixels (origin top-left, y down, as the backends want it).
// Two implementations: the window's GPU renderer and a software renderer into memory.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ImageData.h"

namespace eng {

class Texture {
  public:
    virtual ~Texture() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // The renderer that made it, so a renderer can tell its own textures without a cast.
    virtual const void* Owner() const { return nullptr; }
};
using TexturePtr = std::shared_ptr<Texture>;

struct Vertex {
    Vec2 pos;     // window pixels, y down
    Color color;  // multiplied with the texture
    Vec2 uv;      // 0..1
};

enum class BlendMode { Alpha, Additive };

class IRenderer {
  public:
    virtual ~IRenderer() = default;
    virtual TexturePtr CreateTexture(const ImageData& image) = 0;
    virtual int OutputWidth() const = 0;
    virtual int OutputHeight() const = 0;
    virtual void Clear(Color c) = 0;
    // Triangles given by index triples; texture may be null (flat colour).
    virtual void DrawGeometry(const Texture* tex, const Vertex* vertices, int vertexCount,
                              const int* indices, int indexCount, BlendMode blend) = 0;
    // Clip rectangle in window pixels (y down); nullopt removes it.
    virtual void SetClip(std::optional<RectI> clip) = 0;
    virtual void Present() = 0;
    // An opaque texture of the output's size to draw into; null when not supported.
    virtual TexturePtr CreateTarget(int width, int height) {
        (void)width;
        (void)height;
        return nullptr;
    }
    // Draws go to `target` (made by CreateTarget) until it is reset with null; the clip is
    // removed on every switch. False when the target cannot be used.
    virtual bool SetTarget(Texture* target) { return target == nullptr; }
    // Writes `image` into `tex` with its top-left texel at (x, y); false when it cannot (a
    // texture of another renderer, a region outside it, a renderer that cannot update).
    virtual bool UpdateTexture(Texture* tex, int x, int y, const ImageData& image) {
        (void)tex, (void)x, (void)y, (void)image;
        return false;
    }
    // Reads the current frame (straight alpha RGBA); false when not supported.
    virtual bool ReadPixels(ImageData& out) = 0;
    // Number of draw calls since the last Clear (for benchmarks).
    virtual int DrawCalls() const { return 0; }
};

// The font of a text run: its pixel size and weight.
struct TextStyle {
    int fontSize = 24;
    bool bold = false;
    bool operator==(const TextStyle&) const = default;
};

// A glyph of a laid-out line: its code point and where its pen stands, in pixels from the
// left edge of the line's box.
struct GlyphPlace {
    char32_t cp = 0;
    int x = 0;
};

// A glyph's pixels, white with alpha coverage (the caller tints them), and where they sit:
// `left` pixels right of the pen and `top` pixels below the top of the line.
struct GlyphImage {
    ImageData image;
    int left = 0, top = 0;
};

class ITextRasterizer {
  public:
    virtual ~ITextRasterizer() = default;
    // Lays one line out from its glyphs' metrics and returns the size of its box: from the
    // leftmost to the rightmost pixel a glyph or the pen reaches, by the font's line height.
    // `places`, when given, receives every glyph in order. Measuring and drawing both come
    // from here, so a line is drawn exactly as wide as it was measured.
    virtual Vec2 LayOutLine(std::string_view utf8, const TextStyle& style,
                            std::vector<GlyphPlace>* places) = 0;
    // Size of one line of text, in pixels.
    Vec2 Measure(std::string_view utf8, const TextStyle& style) {
        return LayOutLine(utf8, style, nullptr);
    }
    // The pixels of one glyph; empty for one that shows nothing (a space).
    virtual GlyphImage RenderGlyph(char32_t cp, const TextStyle& style) = 0;
};

}  // namespace eng
