#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiState.h"

namespace eng {
namespace {

// The raycast filters on the graphic's object and above it, up to the root canvas.
bool PassesFilters(GameObject& go, Vec2 screen, const Transform* rootCanvas) {
    bool ignoreGroups = false;
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            if (!c->isActiveAndEnabled()) continue;
            auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c.get());
            if (!filter) continue;
            if (auto* group = dynamic_cast<CanvasGroup*>(c.get())) {
                if (ignoreGroups) continue;
                if (group->ignoreParentGroups) ignoreGroups = true;
            }
            if (!filter->IsRaycastLocationValid(screen)) return false;
        }
        if (t == rootCanvas) break;
    }
    return true;
}

}  // namespace

void GraphicRaycaster::OnEnable() {
    auto& list = UiState::Current().raycasters;
    if (std::find(list.begin(), list.end(), Handle<GraphicRaycaster>(this)) == list.end())
        list.push_back(this);
}

void GraphicRaycaster::OnDisable() {
    auto& list = UiState::Current().raycasters;
    list.erase(
        std::remove_if(list.begin(), list.end(),
                       [this](const Handle<GraphicRaycaster>& h) { return h == this || !h; }),
        list.end());
}

Canvas* GraphicRaycaster::canvas() const {
    return gameObject().GetComponent<Canvas>();
}

void GraphicRaycaster::Raycast(Vec2 screen, std::vector<RaycastResult>& out) {
    out.clear();
    Canvas* c = canvas();
    if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) return;
    c->EnsureLayout();
    int depth = 0;
    Walk(gameObject(), screen, c->sortingOrder, depth, out);
    std::stable_sort(out.begin(), out.end(), [](const RaycastResult& a, const RaycastResult& b) {
        return a.sortOrder != b.sortOrder ? a.sortOrder > b.sortOrder : a.depth > b.depth;
    });
}

GameObject* GraphicRaycaster::RaycastTop(Vec2 screen) {
    std::vector<RaycastResult> hits;
    Raycast(screen, hits);
    return hits.empty() ? nullptr : hits.front().gameObject.Get();
}

void GraphicRaycaster::Walk(GameObject& go, Vec2 screen, int sortOrder, int& depth,
                            std::vector<RaycastResult>& out) {
    if (!go.activeInHierarchy()) return;
    const auto& comps = go.components();
    for (const auto& c : comps) {
        if (!c->isActiveAndEnabled()) continue;
        // Nothing below a mask can be hit outside it.
        if (auto* m = dynamic_cast<Mask*>(c.get()); m && !m->IsRaycastLocationValid(screen)) return;
        if (auto* nested = dynamic_cast<Canvas*>(c.get());
            nested && nested->overrideSorting && &go != &gameObject())
            sortOrder = nested->sortingOrder;
    }
    for (const auto& c : comps) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->isActiveAndEnabled()) continue;
        ++depth;
        if (!g->raycastTarget || !g->RaycastContains(screen)) continue;
        if (!PassesFilters(go, screen, &transform())) continue;
        out.push_back({&go, g, sortOrder, depth, screen});
    }
    for (Transform* ch : go.transform().children())
        Walk(ch->gameObject(), screen, sortOrder, depth, out);
}

}  // namespace eng
