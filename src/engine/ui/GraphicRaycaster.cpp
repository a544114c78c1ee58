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

namespace eng {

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
    Scan scan;
    scan.screen = screen;
    scan.out = &out;
    if (!Query(scan)) return;
    std::stable_sort(out.begin(), out.end(), [](const RaycastResult& a, const RaycastResult& b) {
        return a.sortOrder != b.sortOrder ? a.sortOrder > b.sortOrder : a.depth > b.depth;
    });
}

bool GraphicRaycaster::HitsAny(Vec2 screen) {
    Scan scan;
    scan.screen = screen;
    scan.stopAtFirst = true;
    return Query(scan);
}

void GraphicRaycaster::CollectTargets(std::vector<Target>& out) {
    Scan scan;
    scan.targets = &out;
    Query(scan);
}

GameObject* GraphicRaycaster::RaycastTop(Vec2 screen) {
    std::vector<RaycastResult> hits;
    Raycast(screen, hits);
    return hits.empty() ? nullptr : hits.front().gameObject.Get();
}

bool GraphicRaycaster::Query(Scan scan) {
    for (;;) {
        if (scan.out) scan.out->clear();
        if (scan.targets) scan.targets->clear();
        Canvas* c = canvas();
        if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) return false;
        c->EnsureLayout();
        // Joining, leaving, reordering and new components all change the version.
        if (m_listedVersion != gameObject().subtreeVersion()) {
            m_nodes.clear();
            m_filters.clear();
            m_graphics.clear();
            ListNodes(gameObject(), -1);
            m_listedVersion = gameObject().subtreeVersion();
            m_measuredPasses = ~uint64_t(0);
        }
        // Every change of a rectangle bumps the generation and lays the canvas out again.
        const UiState& ui = UiState::Current();
        if (m_measuredGeneration != ui.layoutGeneration || m_measuredPasses != ui.layoutPasses) {
            MeasureRects();
            m_measuredGeneration = ui.layoutGeneration;
            m_measuredPasses = ui.layoutPasses;
        }
        scan.rootSortOrder = c->sortingOrder;
        const Outcome o = Run(scan);
        if (o != Outcome::Stale) return o == Outcome::Hit;
        m_listedVersion = ~uint64_t(0);
    }
}

void GraphicRaycaster::ListNodes(GameObject& go, int parent) {
    const int index = int(m_nodes.size());
    Node n;
    n.go = &go;
    n.rt = go.GetComponent<RectTransform>();
    n.parent = parent;
    n.filterBegin = uint32_t(m_filters.size());
    for (const auto& c : go.components())
        if (auto* f = ComponentCast<ICanvasRaycastFilter>(c.get()))
            m_filters.push_back({c.get(), f, ComponentCast<CanvasGroup>(c.get())});
    n.filterEnd = uint32_t(m_filters.size());
    n.filterUp = n.filterEnd > n.filterBegin ? index : parent >= 0 ? m_nodes[parent].filterUp : -1;
    n.graphicBegin = uint32_t(m_graphics.size());
    if (n.rt)
        for (const Handle<Graphic>& h : n.rt->parts().graphics) m_graphics.push_back(h.Get());
    n.graphicEnd = uint32_t(m_graphics.size());
    m_nodes.push_back(n);
    for (Transform* ch : go.transform().children()) ListNodes(ch->gameObject(), index);
    m_nodes[size_t(index)].end = int(m_nodes.size());
}

void GraphicRaycaster::MeasureRects() {
    m_rects.resize(m_nodes.size());
    // Parents come before their children.
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        const Node& n = m_nodes[i];
        const Rect parentRect = n.parent < 0 ? Rect{} : m_rects[size_t(n.parent)];
        m_rects[i] = n.rt ? n.rt->RectIn(parentRect) : Rect{};
    }
}

GraphicRaycaster::Outcome GraphicRaycaster::Run(const Scan& scan) {
    int depth = 0;  // graphics passed so far, in draw order
    bool hit = false;
    for (int i = 0; i < int(m_nodes.size());) {
        const Node& n = m_nodes[size_t(i)];
        // An inactive object hides its whole subtree.
        if (!n.go->activeInHierarchy()) {
            i = n.end;
            continue;
        }
        if (!n.rt) {
            ++i;
            continue;
        }
        const UiParts& parts = n.rt->parts();
        // A graphic that woke after the listing (while its object was being built).
        if (parts.graphics.size() != n.graphicEnd - n.graphicBegin) return Outcome::Stale;
        const Rect& rect = m_rects[size_t(i)];
        bool haveLocal = false;
        Vec2 local;
        auto localPoint = [&] {
            if (!haveLocal) local = n.go->transform().WorldMatrix().Inverse().Apply(scan.screen);
            haveLocal = true;
            return local;
        };
        // Nothing below a mask can be hit outside it.
        if (!scan.targets && UiParts::Active(parts.mask) && !rect.Contains(localPoint())) {
            i = n.end;
            continue;
        }
        if (scan.targets) {
            CollectAt(n, rect, scan);
            ++i;
            continue;
        }
        for (uint32_t k = n.graphicBegin; k < n.graphicEnd; ++k) {
            Graphic* g = m_graphics[k];
            if (!g || !g->isActiveAndEnabled()) continue;
            ++depth;
            if (!g->raycastTarget || !g->HitsLocalPoint(localPoint(), rect)) continue;
            if (!PassesFilters(i, scan.screen)) continue;
            if (scan.stopAtFirst) return Outcome::Hit;
            scan.out->push_back({n.go, g, SortOrderOf(i, scan.rootSortOrder), depth, scan.screen});
            hit = true;
        }
        ++i;
    }
    return hit ? Outcome::Hit : Outcome::Missed;
}

void GraphicRaycaster::CollectAt(const Node& n, const Rect& rect, const Scan& scan) {
    for (uint32_t k = n.graphicBegin; k < n.graphicEnd; ++k) {
        const Graphic* g = m_graphics[k];
        if (!g || !g->isActiveAndEnabled() || !g->raycastTarget) continue;
        const Mat3& world = n.go->transform().WorldMatrix();
        const Vec2 a = world.Apply({rect.x, rect.y}), b = world.Apply({rect.xMax(), rect.yMax()});
        const Rect screen{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                          std::abs(b.y - a.y)};
        if (!PassesFilters(int(&n - m_nodes.data()), screen.center())) continue;
        scan.targets->push_back({n.go, screen});
        return;  // one rectangle per object
    }
}

// The raycast filters on the node's object and above it, up to the canvas.
bool GraphicRaycaster::PassesFilters(int node, Vec2 screen) const {
    bool ignoreGroups = false;
    for (int k = m_nodes[size_t(node)].filterUp; k >= 0;) {
        const Node& n = m_nodes[size_t(k)];
        for (uint32_t i = n.filterBegin; i < n.filterEnd; ++i) {
            const Filter& f = m_filters[i];
            if (!f.component->isActiveAndEnabled()) continue;
            if (f.group) {
                if (ignoreGroups) continue;
                if (f.group->ignoreParentGroups) ignoreGroups = true;
            }
            if (!f.filter->IsRaycastLocationValid(screen)) return false;
        }
        k = n.parent >= 0 ? m_nodes[size_t(n.parent)].filterUp : -1;
    }
    return true;
}

// The order of the innermost nested canvas at or above the node that sorts on its own.
int GraphicRaycaster::SortOrderOf(int node, int rootSortOrder) const {
    for (int k = node; k > 0; k = m_nodes[size_t(k)].parent) {
        const RectTransform* rt = m_nodes[size_t(k)].rt;
        const Canvas* nested = rt ? UiParts::Active(rt->parts().canvas) : nullptr;
        if (nested && nested->overrideSorting) return nested->sortingOrder;
    }
    return rootSortOrder;
}

}  // namespace eng
