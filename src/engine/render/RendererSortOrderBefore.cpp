#include "engine/render/RendererSortOrderBefore.h"

#include <vector>

#include "engine/scene/GameObject.h"

namespace eng {

void RendererSortOrderBefore::Apply() {
    eng::WorldRenderer* t = target.Get();
    if (!t) return;
    std::vector<eng::WorldRenderer*> renderers;
    gameObject().GetComponentsInChildren(renderers, true);
    for (eng::WorldRenderer* r : renderers) r->sortingOrder = t->sortingOrder + 1;
}

}  // namespace eng
