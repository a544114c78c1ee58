#pragma once
// The drawing interface the engine renders through. Everything on screen (sprites,
// interface images, text, fills, overlays with holes) is reduced to textured, coloured
// triangles in window pixels (origin top-left, y down, as the backends want it).
// Two implementations: the window's GPU renderer and a software renderer into memory.
#include <memory>
#include <optional>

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
    // Reads the current frame (straight alpha RGBA); false when not supported.
    virtual bool ReadPixels(ImageData& out) = 0;
    // Number of draw calls since the last Clear (for benchmarks).
    virtual int DrawCalls() const { return 0; }
};

// Turns a text run into white pixels with alpha coverage; the caller tints it.
struct TextStyle {
    int fontSize = 24;
    bool bold = false;
    int wrapWidth = 0;  // 0 = no wrapping
    int align = 0;      // 0 left, 1 centre, 2 right (for wrapped lines)
    bool operator==(const TextStyle&) const = default;
};

class ITextRasterizer {
  public:
    virtual ~ITextRasterizer() = default;
    virtual ImageData Render(const std::string& utf8, const TextStyle& style) = 0;
    // Size the text would take, in pixels.
    virtual Vec2 Measure(const std::string& utf8, const TextStyle& style) = 0;
};

}  // namespace eng
