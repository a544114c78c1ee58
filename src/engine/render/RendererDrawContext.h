#pragma once
// The DrawContext the render system hands to canvases and world renderers for one frame:
// it flips canvas coordinates (y up) to the renderer's (y down), keeps a stack of clip
// rectangles that intersect, and takes art and text from a texture cache.
#include <optional>
#include <vector>

#include "engine/render/DrawContext.h"
#include "engine/render/TextureCache.h"

namespace eng {

class RendererDrawContext : public DrawContext {
  public:
    RendererDrawContext(IRenderer& renderer, TextureCache& cache);
    ~RendererDrawContext() override;

    IRenderer& renderer() override { return m_renderer; }
    int screenWidth() const override { return m_width; }
    int screenHeight() const override { return m_height; }

    TexturePtr Sprite(const std::string& path, int pixelWidth, int pixelHeight) override;
    TexturePtr Silhouette(const std::string& path, int pixelWidth, int pixelHeight) override;
    TexturePtr SpriteRegion(const std::string& path, int pixelWidth, int pixelHeight,
                            ArtRegion part, bool silhouette) override {
        return m_cache.SpriteRegion(path, pixelWidth, pixelHeight, part, silhouette);
    }
    Vec2 MeasureText(std::string_view utf8, const TextStyle& style) override;
    void DrawTextLine(std::string_view utf8, const TextStyle& style, const Mat3& toCanvas,
                      Color color) override;
    TexturePtr Generated(const std::string& key, const std::function<ImageData()>& make) override;
    std::optional<Vec2> ArtSize(const std::string& path) override { return m_cache.ArtSize(path); }

    void DrawQuad(const Texture* tex, const Vec2 corners[4], Rect uv, Color color,
                  BlendMode blend = BlendMode::Alpha) override;
    void DrawTriangles(const Texture* tex, const std::vector<Vertex>& vertices,
                       const std::vector<int>& indices,
                       BlendMode blend = BlendMode::Alpha) override;
    void PushClip(Rect rect) override;
    void PopClip() override;
    int clipDepth() const { return int(m_clips.size()); }

    TextureCache& cache() { return m_cache; }

  private:
    void ApplyClip();

    IRenderer& m_renderer;
    TextureCache& m_cache;
    int m_width, m_height;
    std::vector<RectI> m_clips;  // renderer pixels, already intersected
    std::vector<Vertex> m_scratch;
};

}  // namespace eng
