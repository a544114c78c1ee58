#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <tuple>

#include "engine/render/Camera.h"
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
            r->m_layerIndex = SortingLayers::IndexOf(r->sortingLayerName);
            out.push_back(r);
        }
    }
    std::sort(out.begin(), out.end(), [](const WorldRenderer* a, const WorldRenderer* b) {
        return std::tie(a->m_layerIndex, a->sortingOrder, a->m_serial) <
               std::tie(b->m_layerIndex, b->sortingOrder, b->m_serial);
    });
}

void RenderSystem::OnRender(IRenderer& renderer) {
    TextureCache& cache = CacheFor(renderer);
    cache.BeginFrame();
    Camera* cam = Camera::main();
    renderer.Clear(cam ? cam->backgroundColor : clearColor);
    const Vec2 screen{float(renderer.OutputWidth()), float(renderer.OutputHeight())};

    m_lastWorldCount = 0;
    if (cam) {
        RendererDrawContext dc(renderer, cache);
        CollectWorldRenderers(m_world);
        for (WorldRenderer* r : m_world) {
            r->Draw(dc, *cam, screen);
            m_lastWorldCount++;
        }
    }

    // A copy: a canvas may add or remove passes while drawing.
    std::vector<ICanvasPass*>& passes = m_passes;
    passes = CanvasPassList::Current().passes;
    std::stable_sort(passes.begin(), passes.end(), [](ICanvasPass* a, ICanvasPass* b) {
        return a->CanvasSortOrder() < b->CanvasSortOrder();
    });
    for (ICanvasPass* p : passes) {
        const auto& live = CanvasPassList::Current().passes;
        if (std::find(live.begin(), live.end(), p) == live.end()) continue;  // removed meanwhile
        // Each pass gets its own context, so a clip left open cannot leak into the next.
        RendererDrawContext dc(renderer, cache);
        p->DrawCanvas(dc);
    }
    m_lastDrawCalls = renderer.DrawCalls();

    if (!m_captures.empty()) {
        ImageData frame;
        if (renderer.ReadPixels(frame)) {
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
