#pragma once
// Draws each frame: brings the looks put off until a draw up to date (PendingLooks), clears
// to the main camera's background, draws every active world renderer through the main
// camera (sorting layer, then order, then creation order), then every canvas pass of the
// run in ascending sort order. Owns the texture cache of the renderer it draws to. The app
// makes one, adds it to the engine, and removes it before the engine goes.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/render/DrawContext.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Engine.h"

namespace eng {

class Camera;
class WorldRenderer;

class RenderSystem : public IFrameSystem {
  public:
    // `text` may be null (no text is drawn).
    explicit RenderSystem(ITextRasterizer* text);
    explicit RenderSystem(IPlatform& platform) : RenderSystem(&platform.Text()) {}
    ~RenderSystem() override;

    void OnRender(IRenderer& renderer) override;
    int Priority() const override { return 1000; }

    // Clear colour when there is no camera.
    Color clearColor = Color::Black();

    // The world renderers of the current scene in draw order.
    static std::vector<WorldRenderer*> CollectWorldRenderers();
    // The same into a kept list (no allocation once it has grown).
    static void CollectWorldRenderers(std::vector<WorldRenderer*>& out);

    // Reads the frame last drawn. Exact for the in-memory renderer, whose frame stays after
    // Present; a window's frame is gone by then, so use CaptureNextFrame there.
    bool ReadLastFrame(ImageData& out);
    // `done` receives the next frame as drawn, before it is presented.
    void CaptureNextFrame(std::function<void(const ImageData&)> done);

    // The cache of the renderer last drawn to; null before the first frame.
    TextureCache* textures() { return m_cache.get(); }
    int lastDrawCalls() const { return m_lastDrawCalls; }
    // World renderers drawn from the cached layer last frame, and how often it was redrawn.
    int lastCachedWorldCount() const { return m_cachedCount; }
    long layerRedraws() const { return m_layerRedraws; }
    // Frames a world renderer must look the same before it may join the cached layer.
    static constexpr int kSettleFrames = 30;
    int lastWorldRendererCount() const { return m_lastWorldCount; }

  private:
    TextureCache& CacheFor(IRenderer& renderer);
    // Draws the leading world renderers that have not changed for a while from a cached
    // layer (redrawn when one of them, the camera or the screen changes) and returns how
    // many it covered.
    size_t DrawSettledLayer(IRenderer& renderer, TextureCache& cache, const Camera& cam,
                            Vec2 screen);

    ITextRasterizer* m_text;
    IRenderer* m_renderer = nullptr;
    std::unique_ptr<TextureCache> m_cache;
    std::vector<std::function<void(const ImageData&)>> m_captures;
    std::vector<WorldRenderer*> m_world;
    TexturePtr m_layer;
    uint64_t m_layerKey = 0;
    size_t m_cachedCount = 0;
    long m_layerRedraws = 0;
    std::vector<ICanvasPass*> m_passes;
    int m_lastDrawCalls = 0;
    int m_lastWorldCount = 0;
};

}  // namespace eng
