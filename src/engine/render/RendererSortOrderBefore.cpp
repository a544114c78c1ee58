/*
 * Copies the target's layer and lifted order onto a remembered list of renderers, doing nothing
 * while there is no target.
 */
#include "engine/render/RendererSortOrderBefore.h"

#include "engine/scene/GameObject.h"

namespace eng {

void RendererSortOrderBefore::Apply() {
    eng::WorldRenderer* t = target.Get();
    if (!t) return;
    bool fresh = false;
    // The remembered version starts with all bits set, so the first call normally walks the tree.
    if (m_walkedVersion != gameObject().subtreeVersion()) {
        m_renderers.clear();
        gameObject().GetComponentsInChildren(m_renderers, true);
        m_walkedVersion = gameObject().subtreeVersion();
        fresh = true;
    }
    if (!m_layerGiven || m_layer != t->sortingLayerName) {
        m_layer = t->sortingLayerName;
        m_layerGiven = true;
        fresh = true;
    }
    const int order = t->sortingOrder + lift;
    for (eng::WorldRenderer* r : m_renderers) {
        r->sortingOrder = order;
        // Names are compared only after the list or layer changed; the order is written every
        // time.
        if (fresh && r->sortingLayerName != m_layer) r->sortingLayerName = m_layer;
    }
}

}  // namespace eng
