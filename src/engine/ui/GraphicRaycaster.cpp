#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiState.h"
#include "engine/ui/UiTypes.h"

namespace eng {
namespace {

// The raycast filters on the graphic's object and above it, up to the root canvas.
bool PassesFilters(GameObject& go, Vec2 screen, const Transform* rootCanvas) {
    bool ignoreGroups = false;
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            if (!c->isActiveAndEnabled()) continue;
            auto* filter = ComponentCast<ICanvasRaycastFilter>(c.get());
            if (!filter) continue;
            if (auto* group = ComponentCast<CanvasGroup>(c.get())) {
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
    UiState::Enlist(UiState::Current().raycasters, this);
}

void GraphicRaycaster::OnDisable() {
    UiState::Delist(UiState::Current().raycasters, this);
}

Canvas* GraphicRaycaster::canvas() const {
    return gameObject().GetComponent<Canvas>();
}

void GraphicRaycaster::Raycast(Vec2 screen, std::vector<RaycastResult>& out) {
    out.clear();
    Canvas* c = canvas();
    if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) return;
    c->EnsureLayout();
    WalkState st{screen, 0, &out};
    const Transform* parent = transform().parent();
    Walk(gameObject(), parent ? parent->WorldMatrix() : Mat3{}, Rect{}, c->sortingOrder, st);
    std::stable_sort(out.begin(), out.end(), [](const RaycastResult& a, const RaycastResult& b) {
        return a.sortOrder != b.sortOrder ? a.sortOrder > b.sortOrder : a.depth > b.depth;
    });
}

void GraphicRaycaster::CollectTargets(std::vector<Target>& out) {
    out.clear();
    Canvas* c = canvas();
    if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) return;
    c->EnsureLayout();
    WalkState st;
    st.targets = &out;
    const Transform* parent = transform().parent();
    Walk(gameObject(), parent ? parent->WorldMatrix() : Mat3{}, Rect{}, c->sortingOrder, st);
}

GameObject* GraphicRaycaster::RaycastTop(Vec2 screen) {
    std::vector<RaycastResult> hits;
    Raycast(screen, hits);
    return hits.empty() ? nullptr : hits.front().gameObject.Get();
}

void GraphicRaycaster::Walk(GameObject& go, const Mat3& parentWorld, const Rect& parentRect,
                            int sortOrder, WalkState& st) {
    if (!go.activeInHierarchy()) return;
    // Matrices and rectangles are handed down rather than looked up for every graphic.
    const Mat3 world = parentWorld * LocalMatrixOf(go.transform());
    RectTransform* rt = go.GetComponent<RectTransform>();
    Rect rect{};
    if (rt) {
        rect = rt->RectIn(parentRect);
        UiParts& parts = rt->parts();
        bool haveLocal = false;
        Vec2 local;
        auto localPoint = [&] {
            if (!haveLocal) local = world.Inverse().Apply(st.screen);
            haveLocal = true;
            return local;
        };
        // Nothing below a mask can be hit outside it.
        if (!st.targets && UiParts::Active(parts.mask) && !rect.Contains(localPoint())) return;
        if (const Canvas* nested = UiParts::Active(parts.canvas);
            nested && nested->overrideSorting && &go != &gameObject())
            sortOrder = nested->sortingOrder;
        if (st.targets) {
            CollectAt(go, world, rect, st);
        } else {
            for (const Handle<Graphic>& h : parts.graphics) {
                Graphic* g = UiParts::Active(h);
                if (!g) continue;
                ++st.depth;
                if (!g->raycastTarget || !g->HitsLocalPoint(localPoint(), rect)) continue;
                if (!PassesFilters(go, st.screen, &transform())) continue;
                st.out->push_back({&go, g, sortOrder, st.depth, st.screen});
            }
        }
    }
    for (Transform* ch : go.transform().children())
        Walk(ch->gameObject(), world, rect, sortOrder, st);
}

void GraphicRaycaster::CollectAt(GameObject& go, const Mat3& world, const Rect& rect,
                                 WalkState& st) {
    for (const Handle<Graphic>& h : go.GetComponent<RectTransform>()->parts().graphics) {
        const Graphic* g = UiParts::Active(h);
        if (!g || !g->raycastTarget) continue;
        const Vec2 a = world.Apply({rect.x, rect.y}), b = world.Apply({rect.xMax(), rect.yMax()});
        const Rect screen{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                          std::abs(b.y - a.y)};
        if (!PassesFilters(go, screen.center(), &transform())) continue;
        st.targets->push_back({&go, screen});
        return;  // one rectangle per object
    }
}

}  // namespace eng
