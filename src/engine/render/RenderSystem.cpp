/*
 * Turns the current scene and canvas list into one drawn frame. OnRender settles owed looks, picks
 * the texture cache, clears, draws the sorted world list and then the canvas passes, and finally
 * serves waiting captures. The back of the world list may come from a cached picture:
 * DrawSettledLayer reports how many renderers that picture covered, and OnRender draws the rest
 * one by one. Both work on m_world, so it must be collected and sorted before either runs.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <tuple>

#include "engine/render/Camera.h"
#include "engine/render/DrawSignature.h"
#include "engine/render/PendingLooks.h"
#include "engine/render/RendererDrawContext.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/WorldRenderer.h"

namespace eng {

RenderSystem::RenderSystem(ITextRasterizer* text) : m_text(text) {}

RenderSystem::~RenderSystem() = default;

TextureCache& RenderSystem::CacheFor(IRenderer& renderer) {
    // Textures cannot move between renderers: a new target starts a new cache.
    if (!m_cache || m_renderer != &renderer) {
        m_cache = std::make_unique<TextureCache>(renderer, m_text);
        m_renderer = &renderer;
    }
    return *m_cache;
}

std::vector<WorldRenderer*> RenderSystem::CollectWorldRenderers() {
    std::vector<WorldRenderer*> out;
    CollectWorldRenderers(out);
    return out;
}

void RenderSystem::CollectWorldRenderers(std::vector<WorldRenderer*>& out) {
    out.clear();
    Engine* e = Engine::TryCurrent();
    if (!e) return;
    for (Component* c : e->scene().worldDrawn()) {
        auto* r = static_cast<WorldRenderer*>(c);  // the scene lists only world renderers
        if (r->isActiveAndEnabled()) {
            // Looked up once per renderer, so the sort below compares numbers and not layer names.
            r->m_layerIndex = SortingLayers::IndexOf(r->sortingLayerName);
            out.push_back(r);
        }
    }
    // std::sort is not stable; the serial as last key keeps two renderers of equal layer and order
    // from swapping places between frames.
    std::sort(out.begin(), out.end(), [](const WorldRenderer* a, const WorldRenderer* b) {
        return std::tie(a->m_layerIndex, a->sortingOrder, a->m_serial) <
               std::tie(b->m_layerIndex, b->sortingOrder, b->m_serial);
    });
}

size_t RenderSystem::DrawSettledLayer(IRenderer& renderer, TextureCache& cache, const Camera& cam,
                                      Vec2 screen) {
    // Every renderer's look is tracked each frame, so one that settles can join later.
    size_t settled = 0;
    bool prefix = true;
    DrawSignature key;
    for (WorldRenderer* r : m_world) {
        const uint64_t sig = r->DrawSignature();
        // A signature of 0 never settles. Otherwise the frame of a change sets the count to 0 and
        // each equal frame adds one, so with kSettleFrames at 30 the 31st frame of the same look
        // is the first that qualifies.
        if (sig == 0 || sig != r->m_lastSignature) {
            r->m_lastSignature = sig;
            r->m_settledFrames = 0;
        } else if (r->m_settledFrames < kSettleFrames) {
            r->m_settledFrames++;
        }
        // Only an unbroken run from the back may be cached: for settled, settled, moving, settled
        // the result is 2, because the last one must still be drawn over the moving one.
        prefix = prefix && sig != 0 && r->m_settledFrames >= kSettleFrames;
        if (prefix) {
            settled++;
            key.Add(sig).Add(r->m_serial);
        }
    }
    // The layer replaces the clear, so it must be opaque; a lone picture is not worth it.
    if (settled < 2 || cam.backgroundColor.a < 1) return 0;
    const Mat3& cm = cam.transform().WorldMatrix();
    key.Add(cm.a).Add(cm.b).Add(cm.c).Add(cm.d).Add(cm.tx).Add(cm.ty);
    key.Add(cam.orthographicSize).Add(screen.x).Add(screen.y);
    key.Add(cam.backgroundColor.r).Add(cam.backgroundColor.g).Add(cam.backgroundColor.b);
    key.Add(uint64_t(settled));

    const int w = renderer.OutputWidth(), h = renderer.OutputHeight();
    // A new target holds nothing of the old picture, so the key is dropped with the old one. When
    // no target can be made, returning 0 has OnRender draw every renderer directly.
    if (!m_layer || m_layer->Width() != w || m_layer->Height() != h) {
        m_layer = renderer.CreateTarget(w, h);
        m_layerKey = 0;
        if (!m_layer) return 0;
    }
    if (key.value() != m_layerKey) {
        if (!renderer.SetTarget(m_layer.get())) return 0;
        renderer.Clear(cam.backgroundColor);
        RendererDrawContext layer(renderer, cache);
        for (size_t i = 0; i < settled; ++i) m_world[i]->Draw(layer, cam, screen);
        renderer.SetTarget(nullptr);
        m_layerKey = key.value();
        m_layerRedraws++;
    }
    const Vertex quad[4] = {{{0, 0}, Color::White(), {0, 0}},
                            {{float(w), 0}, Color::White(), {1, 0}},
                            {{float(w), float(h)}, Color::White(), {1, 1}},
                            {{0, float(h)}, Color::White(), {0, 1}}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    renderer.DrawGeometry(m_layer.get(), quad, 4, idx, 6, BlendMode::Alpha);
    return settled;
}

void RenderSystem::OnRender(IRenderer& renderer) {
    PendingLooks::Current().ApplyAll();
    TextureCache& cache = CacheFor(renderer);
    cache.BeginFrame();
    Camera* cam = Camera::main();
    renderer.Clear(cam ? cam->backgroundColor : clearColor);
    const Vec2 screen{float(renderer.OutputWidth()), float(renderer.OutputHeight())};

    m_lastWorldCount = 0;
    if (cam) {
        RendererDrawContext dc(renderer, cache);
        CollectWorldRenderers(m_world);
        m_cachedCount = DrawSettledLayer(renderer, cache, *cam, screen);
        // Starts just past the renderers the layer already shows; with no layer drawn that is
        // index 0.
        for (size_t i = m_cachedCount; i < m_world.size(); ++i) m_world[i]->Draw(dc, *cam, screen);
        m_lastWorldCount = int(m_world.size());
    }

    // A copy: a canvas may add or remove passes while drawing.
    std::vector<ICanvasPass*>& passes = m_passes;
    passes = CanvasPassList::Current().passes;
    // A stable insertion sort: a handful of canvases, and std::stable_sort takes a buffer
    // from the heap every frame.
    for (size_t i = 1; i < passes.size(); ++i) {
        ICanvasPass* p = passes[i];
        size_t j = i;
        // The strict comparison keeps equal orders in list order: 5, 1, 5 becomes 1, 5, 5 with the
        // first 5 still ahead of the second.
        for (; j > 0 && p->CanvasSortOrder() < passes[j - 1]->CanvasSortOrder(); --j)
            passes[j] = passes[j - 1];
        passes[j] = p;
    }
    for (ICanvasPass* p : passes) {
        // Looked up again for each pass, since an earlier one may have changed the list. A removed
        // pass may be gone already, so its pointer is compared but not followed.
        const auto& live = CanvasPassList::Current().passes;
        if (std::find(live.begin(), live.end(), p) == live.end()) continue;  // removed meanwhile
        // Each pass gets its own context, so a clip left open cannot leak into the next.
        RendererDrawContext dc(renderer, cache);
        p->DrawCanvas(dc);
    }
    m_lastDrawCalls = renderer.DrawCalls();

    if (!m_captures.empty()) {
        ImageData frame;
        // If the read fails, the requests stay queued for a later frame.
        if (renderer.ReadPixels(frame)) {
            // Moved out before the calls, so a callback that asks for another capture queues it
            // for the next frame and does not grow the list being walked.
            auto captures = std::move(m_captures);
            m_captures.clear();
            for (auto& done : captures) done(frame);
        }
    }
}

bool RenderSystem::ReadLastFrame(ImageData& out) {
    return m_renderer && m_renderer->ReadPixels(out);
}

void RenderSystem::CaptureNextFrame(std::function<void(const ImageData&)> done) {
    if (done) m_captures.push_back(std::move(done));
}

}  // namespace eng
