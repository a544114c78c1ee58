#pragma once
// The IRenderer over SDL's 2-D renderer. Two ways to make one: on a window (the GPU renderer
// when there is one, else SDL's software renderer) and as a software renderer into an
// in-memory RGBA surface, which is pixel-exact and used headless and for every screenshot.
// Textures it creates belong to it; a texture that outlives its renderer is inert.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/sdl/PixelBlitter.h"
#include "engine/render/Renderer.h"

namespace eng {

class SdlTexture;

class SdlRenderer : public IRenderer {
  public:
    // Throws std::runtime_error when no renderer can be made for the window.
    static std::unique_ptr<SdlRenderer> CreateForWindow(SDL_Window* window,
                                                        bool preferSoftware = false);
    // Throws std::runtime_error for a bad size or when SDL fails.
    static std::unique_ptr<SdlRenderer> CreateSoftware(int width, int height);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    TexturePtr CreateTexture(const ImageData& image) override;
    bool UpdateTexture(Texture* tex, int x, int y, const ImageData& image) override;
    int OutputWidth() const override;
    int OutputHeight() const override;
    // Also removes the clip, so a frame always starts unclipped.
    void Clear(Color c) override;
    void DrawGeometry(const Texture* tex, const Vertex* vertices, int vertexCount,
                      const int* indices, int indexCount, BlendMode blend) override;
    void SetClip(std::optional<RectI> clip) override;
    void Present() override;
    TexturePtr CreateTarget(int width, int height) override;
    bool SetTarget(Texture* target) override;
    bool ReadPixels(ImageData& out) override;
    int DrawCalls() const override { return m_drawCalls; }

    bool isSoftware() const { return m_software; }
    // SDL's name of the driver in use ("software", "opengl", ...).
    std::string driverName() const;

  private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    // An upright one-colour quad of `st` (the vertices in m_scratch), drawn cropped to the
    // target and with its opaque rows copied unblended. False when the quad is not one.
    bool DrawUprightQuad(const SdlTexture& st, const int* indices, int vertexCount, int indexCount);
    bool CopyMirrored(const SdlTexture& st, const SDL_Vertex& tl, const SDL_Vertex& br);
    // `st` flipped left to right, made once; null when SDL cannot make it.
    SDL_Texture* MirroredTwin(const SdlTexture& st);
    // Draws the call with the pixel blitter when it is made of upright quads only and goes
    // to the in-memory surface; false leaves it to SDL.
    bool BlitQuads(const SdlTexture* st, const int* indices, int indexCount, BlendMode blend);
    // Runs what SDL has queued, before pixels are written around it.
    void FlushSdl();
    // The in-memory surface's clear waits for the first draw: a draw that covers the whole
    // surface with opaque art (the cached world layer) makes it needless.
    void SettlePendingClear(const SdlTexture* st, int vertexCount, const int* indices,
                            int indexCount, BlendMode blend);
    void ApplyPendingClear();

    SDL_Renderer* m_renderer;
    SDL_Surface* m_surface;  // owned; only for the in-memory renderer
    bool m_software = false;
    // Textures hold a weak reference to this to know whether the renderer still exists.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    bool m_clipEmpty = false;
    int m_drawCalls = 0;
    bool m_reportedForeign = false;
    std::vector<SDL_Vertex> m_scratch;
    struct PendingQuad {
        bool turned = false;
        BlitQuad quad{};
        BlitCorner corners[4]{};
    };
    std::vector<PendingQuad> m_quads;
    PixelBlitter m_blitter;
    bool m_onSurface = true;    // drawing to the in-memory surface, not a target texture
    bool m_sdlPending = false;  // SDL has been asked to draw since the last flush
    std::optional<uint32_t> m_pendingClear;
    bool m_clipped = false;
    std::optional<SDL_Rect> m_sdlClip;  // the clip SDL holds, to set again after a target change
    // SDL's software fill of a rectangle ignores additive blending: such fills are drawn with
    // a white texture instead.
    TexturePtr m_white;
};

}  // namespace eng
