#include "engine/backend/sdl/SdlRenderer.h"

#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/core/Log.h"

namespace eng {
namespace {

class SdlTexture : public Texture {
  public:
    SdlTexture(SDL_Texture* t, SDL_Renderer* owner, std::weak_ptr<int> alive, int w, int h,
               bool opaque)
        : tex(t), renderer(owner), m_alive(std::move(alive)), m_w(w), m_h(h), m_opaque(opaque) {}
    ~SdlTexture() override {
        // SDL frees every texture with its renderer; destroying one again would be a double free.
        if (!m_alive.expired()) SDL_DestroyTexture(tex);
    }
    int Width() const override { return m_w; }
    int Height() const override { return m_h; }
    const void* Owner() const override { return renderer; }
    bool opaque() const { return m_opaque; }
    bool alive() const { return !m_alive.expired(); }

    SDL_Texture* tex;
    SDL_Renderer* renderer;

  private:
    std::weak_ptr<int> m_alive;
    int m_w, m_h;
    bool m_opaque;
};

Uint8 ToByte(float v) {
    return Uint8(std::lround(Clamp01(v) * 255.f));
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : m_renderer(renderer), m_surface(surface) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(m_renderer, &info) == 0)
        m_software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateForWindow(SDL_Window* window, bool preferSoftware) {
    SDL_Renderer* r = nullptr;
    if (!preferSoftware) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    }
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r)
        throw std::runtime_error(
            fmt::format("cannot create a renderer for the window: {}", SDL_GetError()));
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, nullptr));
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateSoftware(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw std::runtime_error(
            fmt::format("bad size for the software renderer: {}x{}", width, height));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s)
        throw std::runtime_error(
            fmt::format("cannot create a {}x{} surface: {}", width, height, SDL_GetError()));
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        SDL_FreeSurface(s);
        throw std::runtime_error(
            fmt::format("cannot create the software renderer: {}", SDL_GetError()));
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, s));
}

SdlRenderer::~SdlRenderer() {
    m_alive.reset();
    SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
}

std::string SdlRenderer::driverName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(m_renderer, &info) != 0 || !info.name) return "unknown";
    return info.name;
}

TexturePtr SdlRenderer::CreateTexture(const ImageData& image) {
    if (image.empty() || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4)
        return nullptr;
    SDL_Texture* t = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       image.width, image.height);
    if (!t) {
        EngineLog::Error(fmt::format("cannot create a {}x{} texture: {}", image.width, image.height,
                                     SDL_GetError()));
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, image.rgba.data(), image.width * 4);
    bool opaque = true;
    for (size_t i = 3; i < image.rgba.size() && opaque; i += 4) opaque = image.rgba[i] == 255;
    return std::make_shared<SdlTexture>(t, m_renderer, m_alive, image.width, image.height, opaque);
}

int SdlRenderer::OutputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return w;
}

int SdlRenderer::OutputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return h;
}

void SdlRenderer::Clear(Color c) {
    SetClip(std::nullopt);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_RenderClear(m_renderer);
    m_drawCalls = 0;
}

void SdlRenderer::DrawGeometry(const Texture* tex, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount, BlendMode blend) {
    if (m_clipEmpty || vertexCount <= 0 || !vertices) return;
    if (indices && indexCount % 3 != 0) {
        EngineLog::Error(fmt::format("draw: index count {} is not a multiple of 3", indexCount));
        return;
    }
    if (!indices && vertexCount % 3 != 0) {
        EngineLog::Error(fmt::format("draw: vertex count {} is not a multiple of 3", vertexCount));
        return;
    }
    for (int i = 0; indices && i < indexCount; ++i)
        if (indices[i] < 0 || indices[i] >= vertexCount) {
            EngineLog::Error(fmt::format("draw: index {} out of range (vertex count {})",
                                         indices[i], vertexCount));
            return;
        }

    if (!tex && blend == BlendMode::Additive) {
        if (!m_white) {
            ImageData white;
            white.width = white.height = 1;
            white.rgba = {255, 255, 255, 255};
            m_white = CreateTexture(white);
        }
        tex = m_white.get();
    }
    const SdlTexture* st = nullptr;
    if (tex) {
        st = tex->Owner() == m_renderer ? static_cast<const SdlTexture*>(tex) : nullptr;
        if (!st || !st->alive()) {
            if (!m_reportedForeign)
                EngineLog::Error("draw: texture does not belong to this renderer");
            m_reportedForeign = true;
            return;
        }
    }

    m_scratch.resize(size_t(vertexCount));
    bool allOpaque = true;
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        SDL_Vertex& o = m_scratch[size_t(i)];
        o.position = {v.pos.x, v.pos.y};
        o.color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
        o.tex_coord = {v.uv.x, v.uv.y};
        allOpaque = allOpaque && o.color.a == 255;
    }

    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (blend == BlendMode::Additive)
        mode = SDL_BLENDMODE_ADD;
    else if (allOpaque && (!st || st->opaque()))
        mode = SDL_BLENDMODE_NONE;  // nothing shows through: a plain copy is exact and faster
    if (st)
        SDL_SetTextureBlendMode(st->tex, mode);
    else
        SDL_SetRenderDrawBlendMode(m_renderer, mode);

    if (SDL_RenderGeometry(m_renderer, st ? st->tex : nullptr, m_scratch.data(), vertexCount,
                           indices, indices ? indexCount : 0) != 0) {
        EngineLog::Error(fmt::format("draw failed: {}", SDL_GetError()));
        return;
    }
    m_drawCalls++;
}

void SdlRenderer::SetClip(std::optional<RectI> clip) {
    m_clipEmpty = clip && (clip->w <= 0 || clip->h <= 0);
    if (!clip || m_clipEmpty) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    SDL_Rect r{clip->x, clip->y, clip->w, clip->h};
    SDL_RenderSetClipRect(m_renderer, &r);
}

void SdlRenderer::Present() {
    SDL_RenderPresent(m_renderer);
}

bool SdlRenderer::ReadPixels(ImageData& out) {
    const int w = OutputWidth(), h = OutputHeight();
    if (w <= 0 || h <= 0) return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(size_t(w) * size_t(h) * 4, 0);
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) !=
        0) {
        EngineLog::Error(fmt::format("cannot read the frame: {}", SDL_GetError()));
        out = {};
        return false;
    }
    return true;
}

}  // namespace eng
