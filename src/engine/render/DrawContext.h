#pragma once
// What a canvas (or any screen-space drawer) gets while the frame is drawn. Coordinates are
// screen pixels with the origin at the bottom-left and y up (the canvas space); the
// implementation flips them for the renderer. Textures for art and text are cached by the
// render module.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ArtRegion.h"
#include "engine/render/Renderer.h"

namespace eng {

class DrawContext {
  public:
    virtual ~DrawContext() = default;
    virtual IRenderer& renderer() = 0;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;

    // Art by resource path ("art/ui/button_green"), rasterised for about this pixel size
    // (cached per size bucket). Null when the resource does not exist.
    virtual TexturePtr Sprite(const std::string& path, int pixelWidth, int pixelHeight) = 0;
    // The same art as a white silhouette with the art's alpha (for tint-towards looks).
    virtual TexturePtr Silhouette(const std::string& path, int pixelWidth, int pixelHeight) = 0;
    // Only `part` of the art at pixelWidth x pixelHeight (see ArtRegion::Pixels). Null when the
    // context cannot cut art; the caller then draws the whole picture.
    virtual TexturePtr SpriteRegion(const std::string& path, int pixelWidth, int pixelHeight,
                                    ArtRegion part, bool silhouette) {
        (void)path, (void)pixelWidth, (void)pixelHeight, (void)part, (void)silhouette;
        return nullptr;
    }
    // The pixel size of one line of text in `style`, as DrawTextLine draws it.
    virtual Vec2 MeasureText(std::string_view utf8, const TextStyle& style) = 0;
    // Draws one line of text tinted with `color`. `toCanvas` maps the line's pixels (x right,
    // y down from the top-left of the box MeasureText gives) to canvas points.
    virtual void DrawTextLine(std::string_view utf8, const TextStyle& style, const Mat3& toCanvas,
                              Color color) = 0;

    // The art's own size in pixels (its SVG size); nullopt when unknown or missing.
    virtual std::optional<Vec2> ArtSize(const std::string& path) {
        (void)path;
        return std::nullopt;
    }
    // A texture made by `make` and kept under `key` while it is used (generated masks and
    // the like). Without a cache it is made anew on every call.
    virtual TexturePtr Generated(const std::string& key, const std::function<ImageData()>& make) {
        (void)key;
        return renderer().CreateTexture(make());
    }

    // A quad given by its corners bottom-left, bottom-right, top-right, top-left; `uv` is the
    // texture's source rectangle in 0..1 with v down from the top (x, y = top-left).
    virtual void DrawQuad(const Texture* tex, const Vec2 corners[4], Rect uv, Color color,
                          BlendMode blend = BlendMode::Alpha) = 0;
    // Triangles in canvas space (vertex positions y up).
    virtual void DrawTriangles(const Texture* tex, const std::vector<Vertex>& vertices,
                               const std::vector<int>& indices,
                               BlendMode blend = BlendMode::Alpha) = 0;
    // Clipping in canvas space; nested clips intersect.
    virtual void PushClip(Rect rect) = 0;
    virtual void PopClip() = 0;
};

// A screen-space layer drawn after the world (interface canvases). Registered with the
// current context's CanvasPassList; drawn in ascending sort order.
class ICanvasPass {
  public:
    virtual ~ICanvasPass() = default;
    virtual void DrawCanvas(DrawContext& dc) = 0;
    virtual int CanvasSortOrder() const { return 0; }
};

struct CanvasPassList {
    std::vector<ICanvasPass*> passes;
    static CanvasPassList& Current();
    void Add(ICanvasPass* p);
    void Remove(ICanvasPass* p);
};

}  // namespace eng
