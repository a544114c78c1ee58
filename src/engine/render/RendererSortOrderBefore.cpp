#include "engine/render/RendererSortOrderBefore.h"

#include "engine/scene/GameObject.h"

namespace eng {

void RendererSortOrderBefore::Apply() {
    eng::WorldRenderer* t = target.Get();
    if (!t) return;
    m_renderers.clear();
    gameObject().GetComponentsInChildren(m_renderers, true);
    for (eng::WorldRenderer* r : m_renderers) {
        r->sortingOrder = t->sortingOrder + lift;
        if (r->sortingLayerName != t->sortingLayerName) r->sortingLayerName = t->sortingLayerName;
    }
}

}  // namespace eng
