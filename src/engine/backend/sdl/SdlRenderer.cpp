/*
 * Turns vertex lists into pixels through an SDL renderer, for a window or for a surface in memory.
 * A draw is checked, converted into a shared scratch array and offered to three routes in turn:
 * the pixel blitter (surface only), a path for single upright quads, and SDL's general triangle
 * call. The blitter writes the surface at once while SDL queues its work, so a flag records that
 * SDL may have draws waiting and they are flushed before the blitter touches memory. A clear of
 * the surface is held back until something needs it, since a full-screen opaque quad makes it
 * pointless. Textures hold a weak token of their renderer, so they may outlive it.
 */
#include "engine/backend/sdl/SdlRenderer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/core/Log.h"

namespace eng {
// One SDL texture with what the draw routes need to know about it: how much of it is opaque, a
// flipped twin, and a pixel copy for the blitter. It owns `tex` and `mirrored`, but only as long
// as the renderer's token lives.
class SdlTexture : public Texture {
  public:
    SdlTexture(SDL_Texture* t, SDL_Renderer* owner, std::weak_ptr<int> alive, int w, int h,
               bool opaque, int top, int bottom)
        : tex(t),
          renderer(owner),
          bandTop(top),
          bandBottom(bottom),
          m_alive(std::move(alive)),
          m_w(w),
          m_h(h),
          m_opaque(opaque) {}
    ~SdlTexture() override {
        // SDL frees every texture with its renderer; destroying one again would be a double free.
        if (!m_alive.expired()) {
            SDL_DestroyTexture(tex);
            DropMirrored();
        }
    }
    // Must run whenever the texels change, or mirrored draws would go on showing the old picture;
    // the next one builds a new twin. The pointer is cleared even when the renderer is gone,
    // because SDL has then freed the twin already.
    void DropMirrored() const {
        if (mirrored && !m_alive.expired()) SDL_DestroyTexture(mirrored);
        mirrored = nullptr;
    }
    int Width() const override { return m_w; }
    // The in-memory renderer's premultiplied copy for the pixel blitter; null elsewhere.
    std::unique_ptr<PixelImage> pixels;
    int Height() const override { return m_h; }
    // Serves as an identity: the casts from Texture to SdlTexture in this renderer depend on
    // comparing it with m_renderer first.
    const void* Owner() const override { return renderer; }
    bool opaque() const { return m_opaque; }
    // Needed besides Owner(): a new renderer may be allocated at the address of a destroyed one,
    // and the pointers would then match.
    bool alive() const { return !m_alive.expired(); }
    // Part of it was written over: it is no longer known to be opaque anywhere.
    void MarkWritten() {
        m_opaque = false;
        // An empty band switches off the unblended copy in DrawUprightQuad, so the whole quad is
        // blended.
        bandTop = bandBottom = 0;
    }

    SDL_Texture* tex;
    // `tex` flipped left to right, made on its first mirrored copy (see MirroredTwin).
    mutable SDL_Texture* mirrored = nullptr;
    // Not owned.
    SDL_Renderer* renderer;
    // The longest run of fully opaque rows [bandTop, bandBottom): that part of a quad can
    // be copied without blending.
    int bandTop, bandBottom;

  private:
    // Expires when the renderer's destructor resets its token, before SDL frees the textures.
    std::weak_ptr<int> m_alive;
    int m_w, m_h;
    bool m_opaque;
};

namespace {

// Rounds to the nearest byte, halves away from zero: 0.5 becomes 127.5 and so 128.
Uint8 ToByte(float v) {
    return Uint8(std::lround(Clamp01(v) * 255.f));
}

}  // namespace

// Takes ownership of both arguments; `surface` is null for a window, and that is what the other
// methods test to tell the two kinds apart.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : m_renderer(renderer), m_surface(surface) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(m_renderer, &info) == 0)
        m_software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // SDL gives the pitch in bytes and the blitter counts in 32-bit pixels. The blitter keeps
    // writing to this memory, so the surface has to live as long as the renderer.
    if (m_surface)
        m_blitter.Bind(static_cast<uint32_t*>(m_surface->pixels), m_surface->w, m_surface->h,
                       m_surface->pitch / 4);
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateForWindow(SDL_Window* window, bool preferSoftware) {
    SDL_Renderer* r = nullptr;
    if (!preferSoftware) {
        // SDL reads this hint when a texture is created, so it has to be set before the first one;
        // "1" asks for linear filtering.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    }
    // Reached when software was asked for or when no accelerated renderer could be made; if this
    // fails as well, the caller gets an exception, never a null pointer.
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r)
        throw std::runtime_error(
            fmt::format("cannot create a renderer for the window: {}", SDL_GetError()));
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, nullptr));
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateSoftware(int width, int height) {
    // The upper limit keeps the sizes well within an int: 16384 pixels are 65536 bytes a row, and
    // the largest surface takes 1 GiB.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw std::runtime_error(
            fmt::format("bad size for the software renderer: {}x{}", width, height));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s)
        throw std::runtime_error(
            fmt::format("cannot create a {}x{} surface: {}", width, height, SDL_GetError()));
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        // No SdlRenderer owns the surface yet, so it has to be freed here before throwing.
        SDL_FreeSurface(s);
        throw std::runtime_error(
            fmt::format("cannot create the software renderer: {}", SDL_GetError()));
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, s));
}

SdlRenderer::~SdlRenderer() {
    // The order matters. The token goes first so that textures released later, m_white among them,
    // leave SDL's objects alone; the renderer goes before the surface it draws into.
    m_alive.reset();
    SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
}

std::string SdlRenderer::driverName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(m_renderer, &info) != 0 || !info.name) return "unknown";
    return info.name;
}

// Returns null for an empty image, for one with too few bytes for its size, or when SDL refuses.
// On the way it finds the longest run of opaque rows, which later decides what can be copied
// without blending.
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
    int bandTop = 0, bandBottom = 0;
    // `runStart` is the first row of the current opaque run. With six rows of which 1 to 4 are
    // opaque, row 0 moves it to 1, row 4 makes the band [1, 5) and row 5 ends the run. Of two runs
    // of equal length the first is kept.
    for (int y = 0, runStart = 0; y < image.height; ++y) {
        const uint8_t* row = image.rgba.data() + size_t(y) * size_t(image.width) * 4;
        bool rowOpaque = true;
        for (int x = 0; x < image.width && rowOpaque; ++x)
            rowOpaque = row[size_t(x) * 4 + 3] == 255;
        if (!rowOpaque) {
            runStart = y + 1;
        } else if (y + 1 - runStart > bandBottom - bandTop) {
            bandTop = runStart;
            bandBottom = y + 1;
        }
    }
    // A band from the first row to the last means that no texel lets anything through.
    const bool opaque = bandTop == 0 && bandBottom == image.height;
    auto tex = std::make_shared<SdlTexture>(t, m_renderer, m_alive, image.width, image.height,
                                            opaque, bandTop, bandBottom);
    // Only the in-memory renderer blits, so a window's textures do without the second copy.
    if (m_surface) tex->pixels = std::make_unique<PixelImage>(PixelImage::From(image));
    return tex;
}

// Replaces a rectangle of the texture. All checks come before the first change, and if SDL refuses
// the update, the pixel copy, the twin and the opacity flags stay as they were.
bool SdlRenderer::UpdateTexture(Texture* tex, int x, int y, const ImageData& image) {
    if (!tex || tex->Owner() != m_renderer || image.empty() ||
        image.rgba.size() < size_t(image.width) * size_t(image.height) * 4)
        return false;
    auto* st = static_cast<SdlTexture*>(tex);
    // The rectangle has to fit completely, nothing is cropped: 8 texels written at x = 60 of a 64
    // wide texture reach 68 and are refused.
    if (!st->alive() || x < 0 || y < 0 || x + image.width > st->Width() ||
        y + image.height > st->Height())
        return false;
    // SDL runs its queued draws of the texture before it changes; the blitter's are done.
    const SDL_Rect r{x, y, image.width, image.height};
    if (SDL_UpdateTexture(st->tex, &r, image.rgba.data(), image.width * 4) != 0) {
        EngineLog::Error(fmt::format("cannot update a texture: {}", SDL_GetError()));
        return false;
    }
    if (st->pixels) st->pixels->Write(x, y, image);
    st->DropMirrored();
    st->MarkWritten();
    return true;
}

// SDL reports the size of the current target, so while a texture is being drawn into this is that
// texture's width. The cropping in DrawUprightQuad relies on it. It is 0 if SDL cannot tell.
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
    // The clip is dropped for good, not just for the clear: draws that follow are unclipped until
    // SetClip is called again.
    SetClip(std::nullopt);
    m_drawCalls = 0;
    if (m_surface && m_onSurface) {
        // Draws already queued belong before the clear, so they run now. The colour is merely
        // noted; the next draw on the surface, Present or ReadPixels settles it, and a second
        // clear before that replaces it.
        FlushSdl();
        // Red goes in the lowest byte and alpha in the highest, so opaque red is 0xFF0000FF.
        m_pendingClear = uint32_t(ToByte(c.r)) | uint32_t(ToByte(c.g)) << 8 |
                         uint32_t(ToByte(c.b)) << 16 | uint32_t(ToByte(c.a)) << 24;
        return;
    }
    m_sdlPending = true;
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_RenderClear(m_renderer);
    m_drawCalls = 0;
}

void SdlRenderer::DrawGeometry(const Texture* tex, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount, BlendMode blend) {
    // An empty clip is kept as a flag and not handed to SDL, so this is the place where it takes
    // effect.
    if (m_clipEmpty || vertexCount <= 0 || !vertices) return;
    if (indices && indexCount % 3 != 0) {
        EngineLog::Error(fmt::format("draw: index count {} is not a multiple of 3", indexCount));
        return;
    }
    if (!indices && vertexCount % 3 != 0) {
        EngineLog::Error(fmt::format("draw: vertex count {} is not a multiple of 3", vertexCount));
        return;
    }
    // The routes below index m_scratch with these values and do not check them again.
    for (int i = 0; indices && i < indexCount; ++i)
        if (indices[i] < 0 || indices[i] >= vertexCount) {
            EngineLog::Error(fmt::format("draw: index {} out of range (vertex count {})",
                                         indices[i], vertexCount));
            return;
        }

    // White multiplied by the vertex colour is that colour, so a one-texel white texture stands in
    // for a flat additive fill. It is made once and kept; if it cannot be made, the draw goes on
    // without a texture.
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
            // A foreign texture is likely to come back frame after frame, so the log gets one line
            // and further such draws are dropped silently.
            if (!m_reportedForeign)
                EngineLog::Error("draw: texture does not belong to this renderer");
            m_reportedForeign = true;
            return;
        }
    }

    // The array is reused from draw to draw, and all the routes below read their vertices from it.
    m_scratch.resize(size_t(vertexCount));
    bool allOpaque = true;
    // A run of quads (a line of text) is mostly one colour: it is converted once.
    Color last{-1, -1, -1, -1};
    // Goes with the -1 colour above, which lies outside the normal range, so that the first vertex
    // gets converted.
    SDL_Color lastBytes{};
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        SDL_Vertex& o = m_scratch[size_t(i)];
        o.position = {v.pos.x, v.pos.y};
        if (!(v.color.r == last.r && v.color.g == last.g && v.color.b == last.b &&
              v.color.a == last.a)) {
            last = v.color;
            lastBytes = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b),
                         ToByte(v.color.a)};
        }
        o.color = lastBytes;
        o.tex_coord = {v.uv.x, v.uv.y};
        allOpaque = allOpaque && o.color.a == 255;
    }

    // Has to happen before either route draws, or the clear would later wipe out what they drew.
    // While a texture is the target, the surface's clear simply waits.
    if (m_pendingClear && m_onSurface)
        SettlePendingClear(st, vertexCount, indices, indexCount, blend);
    // True means the whole batch has been drawn; false means that nothing of it has, and SDL can
    // take all of it.
    if (BlitQuads(st, indices, indexCount, blend)) {
        m_drawCalls++;
        return;
    }
    // Set before SDL is given anything, so that the next blit flushes first and lands on top of
    // these draws.
    m_sdlPending = true;
    // Additive draws must not go this way: the path copies opaque rows, which would replace the
    // background and not add to it.
    if (st && blend == BlendMode::Alpha && DrawUprightQuad(*st, indices, vertexCount, indexCount)) {
        m_drawCalls++;
        return;
    }

    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (blend == BlendMode::Additive)
        mode = SDL_BLENDMODE_ADD;
    else if (allOpaque && (!st || st->opaque()))
        mode = SDL_BLENDMODE_NONE;  // nothing shows through: a plain copy is exact and faster
    // SDL takes the blend mode from the texture when there is one, and otherwise from the
    // renderer's draw state.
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

namespace {

// The upright quad whose corners, in order around it, are a, b, c and d, if they make one:
// edges along the axes, the texture upright with them (or mirrored) and one colour.
bool AsUprightQuad(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                   const SDL_Vertex& d, BlitQuad& out) {
    auto same = [](const SDL_Color& p, const SDL_Color& q) {
        return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
    };
    // BlitQuad has room for one colour, so a gradient across the corners cannot be expressed and
    // is left to SDL.
    if (!same(a.color, b.color) || !same(a.color, c.color) || !same(a.color, d.color)) return false;
    // a-b vertical and b-c horizontal, or the other way round. Corners that went through a
    // world matrix may differ in the last bits: a thousandth of a pixel is still upright.
    auto at = [](float p, float q) { return std::fabs(p - q) <= 1e-3f; };
    auto uv = [](float p, float q) { return std::fabs(p - q) <= 1e-6f; };
    // The texture has to turn with the edges: u stays constant along the vertical ones and v along
    // the horizontal ones. A picture turned by 90 degrees fails here although its outline is
    // upright, and AsTurnedQuad gets it next.
    const bool verticalFirst = at(a.position.x, b.position.x) && at(b.position.y, c.position.y) &&
                               at(c.position.x, d.position.x) && at(d.position.y, a.position.y) &&
                               uv(a.tex_coord.x, b.tex_coord.x) &&
                               uv(b.tex_coord.y, c.tex_coord.y) &&
                               uv(c.tex_coord.x, d.tex_coord.x) && uv(d.tex_coord.y, a.tex_coord.y);
    const bool horizontalFirst =
        at(a.position.y, b.position.y) && at(b.position.x, c.position.x) &&
        at(c.position.y, d.position.y) && at(d.position.x, a.position.x) &&
        uv(a.tex_coord.y, b.tex_coord.y) && uv(b.tex_coord.x, c.tex_coord.x) &&
        uv(c.tex_coord.y, d.tex_coord.y) && uv(d.tex_coord.x, a.tex_coord.x);
    if (!verticalFirst && !horizontalFirst) return false;
    // a and c are opposite corners.
    out = {a.position.x,  a.position.y,  c.position.x, c.position.y, a.tex_coord.x, a.tex_coord.y,
           c.tex_coord.x, c.tex_coord.y, a.color.r,    a.color.g,    a.color.b,     a.color.a};
    // The texture coordinate moves with its edge, which turns a reversed quad into a mirrored one.
    // With a at x = 42, u = 0 and c at x = 10, u = 1 the result runs from 10 to 42 with u from 1
    // to 0.
    if (out.x0 > out.x1) {
        std::swap(out.x0, out.x1);
        std::swap(out.u0, out.u1);
    }
    if (out.y0 > out.y1) {
        std::swap(out.y0, out.y1);
        std::swap(out.v0, out.v1);
    }
    return true;
}

// The parallelogram that a, b, c and d (in order around) make, if they do, with one colour and
// the texture mapped affinely (a turned or skewed sprite).
bool AsTurnedQuad(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                  const SDL_Vertex& d, BlitCorner out[4], BlitQuad& tint) {
    auto same = [](const SDL_Color& p, const SDL_Color& q) {
        return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
    };
    if (!same(a.color, b.color) || !same(a.color, c.color) || !same(a.color, d.color)) return false;
    // Opposite corners share their midpoint, on screen and in the texture.
    auto off = [](float p, float q, float r, float s) { return std::fabs(p + r - q - s); };
    // The sums compare twice the midpoint, so 0.05 allows the midpoints to be 0.025 pixels apart.
    // Corners (0,0), (10,5), (8,15), (-2,10) pass with 8 = 8 and 15 = 15; a taper (0,0), (10,0),
    // (8,10), (2,10) fails with 8 against 12.
    if (off(a.position.x, b.position.x, c.position.x, d.position.x) > 0.05f ||
        off(a.position.y, b.position.y, c.position.y, d.position.y) > 0.05f ||
        off(a.tex_coord.x, b.tex_coord.x, c.tex_coord.x, d.tex_coord.x) > 1e-4f ||
        off(a.tex_coord.y, b.tex_coord.y, c.tex_coord.y, d.tex_coord.y) > 1e-4f)
        return false;
    const SDL_Vertex* corners[4] = {&a, &b, &c, &d};
    for (int i = 0; i < 4; ++i)
        out[i] = {corners[i]->position.x, corners[i]->position.y, corners[i]->tex_coord.x,
                  corners[i]->tex_coord.y};
    tint = {};
    tint.r = a.color.r;
    tint.g = a.color.g;
    tint.b = a.color.b;
    tint.a = a.color.a;
    return true;
}

// The point at fraction `t` of the way from a to b. The colour is taken from a unchanged, so both
// ends must have the same one.
SDL_Vertex Mix(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    SDL_Vertex v = a;
    v.position.x = a.position.x + (b.position.x - a.position.x) * t;
    v.position.y = a.position.y + (b.position.y - a.position.y) * t;
    v.tex_coord.x = a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t;
    v.tex_coord.y = a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t;
    return v;
}
bool SameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
}  // namespace

// The flush comes first because the blitter writes memory directly: SDL draws still in the queue
// would otherwise run later and show on top of the clear.
void SdlRenderer::ApplyPendingClear() {
    if (!m_pendingClear) return;
    FlushSdl();
    m_blitter.Clear(*m_pendingClear);
    m_pendingClear.reset();
}

// Drops the noted clear if this draw hides the whole surface, and otherwise carries it out.
// Anything that could let an old pixel show counts against dropping: a clip, a translucent texture
// or tint, additive blending, more than one quad. On a 640x480 surface a quad from (-2,0) to
// (642,480) saves the clear, one starting at x = 1 does not.
void SdlRenderer::SettlePendingClear(const SdlTexture* st, int vertexCount, const int* indices,
                                     int indexCount, BlendMode blend) {
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    bool covers = st && st->opaque() && blend == BlendMode::Alpha && !m_clipped &&
                  vertexCount == 4 && indices && indexCount == 6 &&
                  std::equal(indices, indices + 6, kQuad);
    BlitQuad q{};
    const SDL_Vertex* v = m_scratch.data();
    // The vertex count was tested above, and the short circuit keeps v[0] to v[3] from being read
    // when there are fewer.
    covers = covers && AsUprightQuad(v[0], v[1], v[2], v[3], q) && q.a == 255 && q.x0 <= 0 &&
             q.y0 <= 0 && q.x1 >= float(m_surface->w) && q.y1 >= float(m_surface->h);
    if (covers)
        m_pendingClear.reset();  // every pixel is about to be overwritten
    else
        ApplyPendingClear();
}

// Runs SDL's queued draws on their target now. The flag spares a row of blits from asking SDL
// again each time: the first flushes, the rest return at once.
void SdlRenderer::FlushSdl() {
    if (!m_sdlPending) return;
    SDL_RenderFlush(m_renderer);
    m_sdlPending = false;
}

// Draws the batch with the blitter, all or nothing: the quads are collected first, and any that
// does not fit returns false before a pixel has changed. A partial result would be drawn twice,
// since the caller then sends the whole batch to SDL.
bool SdlRenderer::BlitQuads(const SdlTexture* st, const int* indices, int indexCount,
                            BlendMode blend) {
    if (!m_surface || !m_onSurface || !indices || indexCount % 6 != 0) return false;
    // Textures from CreateTarget have no pixel copy, so drawing them onto the surface is left to
    // SDL.
    if (st && !st->pixels) return false;
    // Quads come as triangles (a, b, c) and (a, c, d).
    m_quads.clear();
    const SDL_Vertex* v = m_scratch.data();
    for (int i = 0; i < indexCount; i += 6) {
        const int* t = indices + i;
        // For the indices 0, 1, 2, 0, 2, 3 both triangles share corners 0 and 2, and the quad in
        // order around is 0, 1, 2, 3, the last taken from t[5].
        if (t[3] != t[0] || t[4] != t[2]) return false;
        PendingQuad p;
        // Upright is tried first because an upright quad would pass as a parallelogram too and
        // lose the faster path. For a turned quad p.quad carries just the tint.
        p.turned = !AsUprightQuad(v[t[0]], v[t[1]], v[t[2]], v[t[5]], p.quad);
        if (p.turned && !AsTurnedQuad(v[t[0]], v[t[1]], v[t[2]], v[t[5]], p.corners, p.quad))
            return false;
        m_quads.push_back(p);
    }
    // SDL draws issued earlier belong underneath these quads.
    FlushSdl();
    const PixelImage* image = st ? st->pixels.get() : nullptr;
    for (const PendingQuad& p : m_quads) {
        if (p.turned)
            m_blitter.DrawTurned(image, p.corners, p.quad, blend);
        else
            m_blitter.Draw(image, p.quad, blend);
    }
    return true;
}

// Splits a single textured quad into bands so that its opaque rows can be copied. True means dealt
// with, even if nothing was visible; false leaves the quad to the general call.
bool SdlRenderer::DrawUprightQuad(const SdlTexture& st, const int* indices, int vertexCount,
                                  int indexCount) {
    // Only the quads DrawQuad makes: corners top-left, top-right, bottom-right, bottom-left,
    // upright, one colour, the texture upright too.
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (vertexCount != 4 || indexCount != 6 || !indices) return false;
    for (int i = 0; i < 6; ++i)
        if (indices[i] != kQuad[i]) return false;
    const SDL_Vertex* q = m_scratch.data();
    if (q[0].position.y != q[1].position.y || q[2].position.y != q[3].position.y ||
        q[0].position.x != q[3].position.x || q[1].position.x != q[2].position.x ||
        q[0].tex_coord.y != q[1].tex_coord.y || q[2].tex_coord.y != q[3].tex_coord.y ||
        q[0].tex_coord.x != q[3].tex_coord.x || q[1].tex_coord.x != q[2].tex_coord.x)
        return false;
    if (!SameColor(q[0].color, q[1].color) || !SameColor(q[0].color, q[2].color) ||
        !SameColor(q[0].color, q[3].color))
        return false;
    float x0 = q[0].position.x, x1 = q[1].position.x, y0 = q[0].position.y, y1 = q[3].position.y;
    // Quads that are empty or run bottom to top take the general route.
    if (y1 <= y0 || x1 == x0) return false;
    // With the x order reversed, corner 1 is the top left on screen and corner 3 the bottom right.
    if (x1 < x0) return CopyMirrored(st, q[1], q[3]);

    // Cut away what lies off the target: SDL walks the whole quad otherwise.
    SDL_Vertex tl = q[0], br = q[2];
    const float w = float(OutputWidth()), h = float(OutputHeight());
    // Cuts one axis to the target and moves the texture coordinates by the same fractions. A quad
    // from -50 to 150 on a target 100 wide keeps 0 to 100, which are the fractions 0.25 and 0.75,
    // so u from 0 to 1 becomes 0.25 to 0.75.
    auto crop = [&](float lo, float hi, float size, bool horizontal) {
        const float a = std::max(lo, 0.f), b = std::min(hi, size);
        if (a >= b) return false;
        const SDL_Vertex from = tl, to = br;
        const float ta = (a - lo) / (hi - lo), tb = (b - lo) / (hi - lo);
        if (horizontal) {
            tl.position.x = a;
            br.position.x = b;
            tl.tex_coord.x = from.tex_coord.x + (to.tex_coord.x - from.tex_coord.x) * ta;
            br.tex_coord.x = from.tex_coord.x + (to.tex_coord.x - from.tex_coord.x) * tb;
        } else {
            tl.position.y = a;
            br.position.y = b;
            tl.tex_coord.y = from.tex_coord.y + (to.tex_coord.y - from.tex_coord.y) * ta;
            br.tex_coord.y = from.tex_coord.y + (to.tex_coord.y - from.tex_coord.y) * tb;
        }
        return true;
    };
    if (!crop(x0, x1, w, true) || !crop(y0, y1, h, false)) return true;  // nothing on screen
    x0 = tl.position.x;
    x1 = br.position.x;
    y0 = tl.position.y;
    y1 = br.position.y;

    // Rows of the quad whose texels are all opaque are copied; only the rest is blended.
    const float v0 = tl.tex_coord.y, v1 = br.tex_coord.y;
    // With both at y1 the first band is the entire quad and the other two are empty, which is the
    // unsplit case.
    float opaqueTop = y1, opaqueBottom = y1;
    // A split pays off only for a partly opaque texture with an opaque tint. `rowAt` needs v to
    // increase downwards, so flipped textures are drawn unsplit.
    if (!st.opaque() && q[0].color.a == 255 && v1 > v0 && st.bandBottom > st.bandTop) {
        const float th = float(st.Height());
        auto rowAt = [&](float texRow) { return y0 + (texRow / th - v0) / (v1 - v0) * (y1 - y0); };
        // Whole screen rows inside the band, one row in from each edge for the filtering.
        opaqueTop = std::max(y0, std::ceil(rowAt(float(st.bandTop))) + 1);
        // A 64-row texture drawn from y = 100 to 228 with the band [16, 48) maps to 132 and 196,
        // so rows 133 to 195 are copied and the parts above and below are blended.
        opaqueBottom = std::min(y1, std::floor(rowAt(float(st.bandBottom))) - 1);
        // A band of fewer than four rows is not split off; the quad is drawn in one piece.
        if (opaqueBottom - opaqueTop < 4) opaqueTop = opaqueBottom = y1;
    }
    // A band of the cropped quad between fractions ta and tb of its height.
    auto draw = [&](float ya, float yb, SDL_BlendMode mode) {
        if (yb <= ya) return;
        const float ta = (ya - y0) / (y1 - y0), tb = (yb - y0) / (y1 - y0);
        // The two missing corners are put together from the known ones: bottom left has the x and
        // u of `tl`, top right has its y and v.
        SDL_Vertex bl = tl, tr = tl;
        bl.position.y = br.position.y;
        bl.tex_coord.y = br.tex_coord.y;
        tr.position.x = br.position.x;
        tr.tex_coord.x = br.tex_coord.x;
        const SDL_Vertex v[4] = {Mix(tl, bl, ta), Mix(tr, br, ta), Mix(tr, br, tb),
                                 Mix(tl, bl, tb)};
        SDL_SetTextureBlendMode(st.tex, mode);
        if (SDL_RenderGeometry(m_renderer, st.tex, v, 4, kQuad, 6) != 0)
            EngineLog::Error(fmt::format("draw failed: {}", SDL_GetError()));
    };
    const SDL_BlendMode blended =
        st.opaque() && q[0].color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    // The bands share their edges, so no row is blended twice and none is left out.
    draw(y0, opaqueTop, blended);
    draw(opaqueTop, opaqueBottom, SDL_BLENDMODE_NONE);
    draw(opaqueBottom, y1, blended);
    return true;
}

// Gives the flipped copy of a texture, making it on first use; the texture owns it from then on.
// Null means it could not be made, and CopyMirrored then lets SDL flip the original.
SDL_Texture* SdlRenderer::MirroredTwin(const SdlTexture& st) {
    if (st.mirrored) return st.mirrored;
    SDL_Texture* twin = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_TARGET, st.Width(), st.Height());
    if (!twin) return nullptr;
    // This can happen in the middle of drawing into another texture, so the current target is
    // remembered and put back.
    SDL_Texture* was = SDL_GetRenderTarget(m_renderer);
    bool made = SDL_SetRenderTarget(m_renderer, twin) == 0;
    if (made) {
        // The new texture's contents are undefined, so colour and alpha have to be copied over
        // them, not blended with them.
        SDL_SetTextureBlendMode(st.tex, SDL_BLENDMODE_NONE);
        made = SDL_RenderCopyEx(m_renderer, st.tex, nullptr, nullptr, 0, nullptr,
                                SDL_FLIP_HORIZONTAL) == 0;
        SDL_SetRenderTarget(m_renderer, was);
        // Changing targets drops the clip of the texture drawn into.
        if (m_sdlClip) SDL_RenderSetClipRect(m_renderer, &*m_sdlClip);
    }
    if (!made) {
        SDL_DestroyTexture(twin);
        return nullptr;
    }
    st.mirrored = twin;
    return twin;
}

bool SdlRenderer::CopyMirrored(const SdlTexture& st, const SDL_Vertex& tl, const SDL_Vertex& br) {
    // Triangles of a mirrored quad would be filled pixel by pixel; a flipped copy is one blit.
    // `tl` and `br` are the on-screen corners, whose texture x runs right to left.
    const float tw = float(st.Width()), th = float(st.Height());
    const float u0 = br.tex_coord.x, u1 = tl.tex_coord.x, v0 = tl.tex_coord.y, v1 = br.tex_coord.y;
    // If the texture runs backwards as well, the two reversals cancel out and the general route
    // draws the quad.
    if (u1 <= u0 || v1 <= v0) return false;
    // This copy takes whole texels, so the part shown is rounded to them; if less than half a
    // texel remains, nothing is drawn.
    SDL_Rect src{int(std::lround(u0 * tw)), int(std::lround(v0 * th)),
                 int(std::lround((u1 - u0) * tw)), int(std::lround((v1 - v0) * th))};
    const SDL_FRect dst{tl.position.x, tl.position.y, br.position.x - tl.position.x,
                        br.position.y - tl.position.y};
    if (src.w <= 0 || src.h <= 0) return true;
    // SDL's software renderer flips through a new surface on every such copy: a flipped twin
    // made once is copied upright instead.
    SDL_Texture* twin = m_software ? MirroredTwin(st) : nullptr;
    SDL_Texture* from = twin ? twin : st.tex;
    // Flipping moves the part to the other side: texels 8 to 23 of a 64 wide texture start at 64 -
    // 8 - 16 = 40 in the twin.
    if (twin) src.x = st.Width() - src.x - src.w;
    SDL_SetTextureColorMod(from, tl.color.r, tl.color.g, tl.color.b);
    SDL_SetTextureAlphaMod(from, tl.color.a);
    SDL_SetTextureBlendMode(
        from, st.opaque() && tl.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const int rc =
        twin ? SDL_RenderCopyF(m_renderer, twin, &src, &dst)
             : SDL_RenderCopyExF(m_renderer, st.tex, &src, &dst, 0, nullptr, SDL_FLIP_HORIZONTAL);
    // The tint stays on a texture until it is changed. Left on the original, it would be baked
    // into a twin made from it later.
    SDL_SetTextureColorMod(from, 255, 255, 255);
    SDL_SetTextureAlphaMod(from, 255);
    if (rc != 0) EngineLog::Error(fmt::format("draw failed: {}", SDL_GetError()));
    return true;
}

// The clip is held by SDL, by the blitter and in m_sdlClip, from which MirroredTwin restores it;
// all three have to change together or the routes would clip differently. An empty clip removes
// theirs and sets m_clipEmpty, which makes DrawGeometry draw nothing.
void SdlRenderer::SetClip(std::optional<RectI> clip) {
    m_clipEmpty = clip && (clip->w <= 0 || clip->h <= 0);
    if (!clip || m_clipEmpty) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        m_sdlClip.reset();
        m_blitter.SetClip(std::nullopt);
        m_clipped = m_clipEmpty;
        return;
    }
    SDL_Rect r{clip->x, clip->y, clip->w, clip->h};
    SDL_RenderSetClipRect(m_renderer, &r);
    m_sdlClip = r;
    m_blitter.SetClip(clip);
    m_clipped = true;
}

// The texture counts as opaque from top to bottom without its pixels being looked at, so it is
// copied unblended wherever the tint is opaque.
TexturePtr SdlRenderer::CreateTarget(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                       width, height);
    if (!t) return nullptr;
    // Whoever draws into it clears it to an opaque colour first.
    return std::make_shared<SdlTexture>(t, m_renderer, m_alive, width, height, true, 0, height);
}

// Null goes back to the window or surface. A texture of another renderer is refused and the
// current target stays.
bool SdlRenderer::SetTarget(Texture* target) {
    SDL_Texture* t = nullptr;
    if (target) {
        if (target->Owner() != m_renderer) return false;
        auto* st = static_cast<SdlTexture*>(target);
        st->DropMirrored();  // it is about to be drawn over
        t = st->tex;
    }
    m_sdlPending = true;
    if (SDL_SetRenderTarget(m_renderer, t) != 0) {
        // After a failure drawing returns to the default target, and the flag and the clip are set
        // to match it, so later draws do not assume the texture is bound.
        SDL_SetRenderTarget(m_renderer, nullptr);
        m_onSurface = true;
        SetClip(std::nullopt);
        return false;
    }
    // Also true for a window's own output, which is why the blitter and the held-back clear test
    // m_surface as well.
    m_onSurface = t == nullptr;
    SetClip(std::nullopt);
    return true;
}

void SdlRenderer::Present() {
    // A frame that was cleared but not drawn on would otherwise still show its old pixels. In a
    // window no clear is ever held back, and this does nothing.
    if (m_onSurface) ApplyPendingClear();
    SDL_RenderPresent(m_renderer);
}

// Reads the current target, which may be a texture, into tightly packed RGBA rows. With no size to
// read `out` is left untouched; if the read fails it is emptied, so a half-filled image is not
// mistaken for a frame.
bool SdlRenderer::ReadPixels(ImageData& out) {
    if (m_onSurface) ApplyPendingClear();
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
