/*
 * Answers pointer queries by walking a flat copy of the canvas's hierarchy instead of the object
 * tree. The public calls fill a Scan and pass it to Query, which lays out the canvas, relists
 * nodes if the subtree version moved, remeasures rectangles if needed, and then calls Run. Run
 * goes through the nodes in draw order and records hits, stops at the first, or gathers target
 * rectangles. Rectangles, parents and filter links are all node indices into the current list, so
 * listing has to come before measuring, and measuring before Run.
 */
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

// The shared list names this raycaster only between OnEnable and OnDisable, so the two calls must
// stay paired.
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
    // A miss and a canvas that cannot be hit both leave `out` empty, because Query clears it
    // first.
    if (!Query(scan)) return;
    // Run reports hits in draw order, bottom first, so they are reordered here: higher sort order
    // wins, then greater depth. Hits with order/depth 0/5, 10/2 and 0/7 come out as 10/2, 0/7,
    // 0/5.
    std::stable_sort(out.begin(), out.end(), [](const RaycastResult& a, const RaycastResult& b) {
        return a.sortOrder != b.sortOrder ? a.sortOrder > b.sortOrder : a.depth > b.depth;
    });
}

bool GraphicRaycaster::HitsAny(Vec2 screen) {
    Scan scan;
    scan.screen = screen;
    // Stopping early is fine for a yes or no answer, but the first hit in draw order is usually
    // not the topmost one, so RaycastTop needs the full sorted list.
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
        // Cleared on each pass, not just once: a pass that turns out stale may already have added
        // results.
        if (scan.out) scan.out->clear();
        if (scan.targets) scan.targets->clear();
        Canvas* c = canvas();
        if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) return false;
        c->EnsureLayout();
        // Joining, leaving, reordering and new components all change the version.
        if (m_listedVersion != gameObject().subtreeVersion()) {
            // The previous list is kept so that ListNodes can copy unchanged subtrees from it.
            // When it is empty, the root gets -1 as its old node and everything is listed from the
            // objects.
            std::swap(m_old, m_list);
            m_list.nodes.clear();
            m_list.filters.clear();
            m_list.graphics.clear();
            ListNodes(gameObject(), -1, m_old.nodes.empty() ? -1 : 0);
            m_listedVersion = gameObject().subtreeVersion();
            // m_rects is indexed by node, and relisting may have moved the nodes, so the
            // rectangles must be measured again even if no layout took place.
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
        // Listed afresh: the old list missed something its versions cannot tell.
        m_list.nodes.clear();
        // Forces the relisting on the next pass; with the nodes cleared as well, nothing can be
        // copied from the stale list.
        m_listedVersion = ~uint64_t(0);
    }
}

// Appends a subtree in preorder: the object first, then each child's whole subtree. A subtree is
// therefore the contiguous range from its node to `end`, which lets Run skip it in one step and
// CopyListed take it over as a block.
void GraphicRaycaster::ListNodes(GameObject& go, int parent, int old) {
    // An unchanged subtree is taken over from the previous list as it is.
    if (old >= 0 && m_old.nodes[size_t(old)].version == go.subtreeVersion()) {
        CopyListed(old, parent);
        return;
    }
    const int index = int(m_list.nodes.size());
    Node n;
    n.go = &go;
    n.id = &go;
    n.version = go.subtreeVersion();
    n.rt = go.GetComponent<RectTransform>();
    n.parent = parent;
    n.filterBegin = uint32_t(m_list.filters.size());
    for (const auto& c : go.components())
        if (auto* f = ComponentCast<ICanvasRaycastFilter>(c.get()))
            m_list.filters.push_back({c.get(), f, ComponentCast<CanvasGroup>(c.get())});
    n.filterEnd = uint32_t(m_list.filters.size());
    // Links straight to the nearest node with filters, so PassesFilters can jump over those
    // without. If node 1 has a filter and its child 2 has none, both get 1; a node with no filter
    // at or above it gets -1.
    n.filterUp = n.filterEnd > n.filterBegin ? index
                 : parent >= 0               ? m_list.nodes[size_t(parent)].filterUp
                                             : -1;
    n.graphicBegin = uint32_t(m_list.graphics.size());
    if (n.rt)
        for (const Handle<Graphic>& h : n.rt->parts().graphics) m_list.graphics.push_back(h.Get());
    n.graphicEnd = uint32_t(m_list.graphics.size());
    m_list.nodes.push_back(n);
    int next = old + 1;  // the old child expected next
    for (Transform* ch : go.transform().children()) {
        GameObject& child = ch->gameObject();
        ListNodes(child, index, old >= 0 ? FindOldChild(old, next, child) : -1);
    }
    // Known only once all children are listed. The node is looked up by index again because the
    // recursion may have reallocated the vector.
    m_list.nodes[size_t(index)].end = int(m_list.nodes.size());
}

// The old node of `child` among the old children of `oldParent`; `next` is where to look first
// (children mostly keep their order) and moves past the one found.
int GraphicRaycaster::FindOldChild(int oldParent, int& next, GameObject& child) const {
    const std::vector<Node>& old = m_old.nodes;
    const int end = old[size_t(oldParent)].end;
    const Handle<GameObject> id(&child);
    // Children in unchanged order match here at once, so listing them needs no search.
    if (next < end && old[size_t(next)].id == id) {
        const int found = next;
        next = old[size_t(found)].end;
        return found;
    }
    // Starts again at the first old child, so one that moved forward is found too. Stepping by
    // `end` visits direct children only. A new child gives -1 and is listed in full.
    for (int k = oldParent + 1; k < end; k = old[size_t(k)].end)
        if (old[size_t(k)].id == id) {
            next = old[size_t(k)].end;
            return k;
        }
    return -1;
}

// Copies an old subtree to the end of the new list and rebases its indices. With old node 5
// landing at 9, the shift is 4: a child's parent 5 becomes 9 and an end of 8 becomes 12.
void GraphicRaycaster::CopyListed(int old, int parent) {
    const int start = int(m_list.nodes.size()), shift = start - old;
    const int end = m_old.nodes[size_t(old)].end;
    // Filters found above the subtree are those of its new place.
    const int filterAbove = parent >= 0 ? m_list.nodes[size_t(parent)].filterUp : -1;
    for (int i = old; i < end; ++i) {
        Node n = m_old.nodes[size_t(i)];
        n.parent = i == old ? parent : n.parent + shift;
        n.end += shift;
        // A link at or after `old` points inside the subtree and moves with it; a smaller one, -1
        // included, pointed above it and is replaced.
        n.filterUp = n.filterUp >= old ? n.filterUp + shift : filterAbove;
        const uint32_t filters = uint32_t(m_list.filters.size());
        m_list.filters.insert(m_list.filters.end(), m_old.filters.begin() + n.filterBegin,
                              m_old.filters.begin() + n.filterEnd);
        // The end is computed before the begin is overwritten, since the count still needs the old
        // begin. The graphics below follow the same order.
        n.filterEnd = filters + (n.filterEnd - n.filterBegin);
        n.filterBegin = filters;
        const uint32_t graphics = uint32_t(m_list.graphics.size());
        m_list.graphics.insert(m_list.graphics.end(), m_old.graphics.begin() + n.graphicBegin,
                               m_old.graphics.begin() + n.graphicEnd);
        n.graphicEnd = graphics + (n.graphicEnd - n.graphicBegin);
        n.graphicBegin = graphics;
        m_list.nodes.push_back(n);
    }
}

void GraphicRaycaster::MeasureRects() {
    m_rects.resize(m_list.nodes.size());
    // Parents come before their children.
    for (size_t i = 0; i < m_list.nodes.size(); ++i) {
        const Node& n = m_list.nodes[i];
        const Rect parentRect = n.parent < 0 ? Rect{} : m_rects[size_t(n.parent)];
        // An object without a RectTransform gets an empty rectangle, and its children are measured
        // against that.
        m_rects[i] = n.rt ? n.rt->RectIn(parentRect) : Rect{};
    }
}

GraphicRaycaster::Outcome GraphicRaycaster::Run(const Scan& scan) {
    int depth = 0;  // graphics passed so far, in draw order
    bool hit = false;
    for (int i = 0; i < int(m_list.nodes.size());) {
        const Node& n = m_list.nodes[size_t(i)];
        // An inactive object hides its whole subtree.
        if (!n.go->activeInHierarchy()) {
            i = n.end;
            continue;
        }
        // Only this object is passed over; its children may have rectangles and are still visited.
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
        // Inverts the matrix at most once per node, and only if a mask or a graphic asks for the
        // point.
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
            Graphic* g = m_list.graphics[k];
            // Its object is active, and the object of a destroyed component never is.
            if (!g || !g->enabled()) continue;
            // Counted before the hit tests, so graphics that are not raycast targets also take a
            // depth and the numbers follow the draw order.
            ++depth;
            if (!g->raycastTarget || !g->HitsLocalPoint(localPoint(), rect)) continue;
            // Asked last because it climbs the parents, so the climb happens only for a graphic
            // already under the point.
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
        const Graphic* g = m_list.graphics[k];
        if (!g || !g->isActiveAndEnabled() || !g->raycastTarget) continue;
        const Mat3& world = n.go->transform().WorldMatrix();
        const Vec2 a = world.Apply({rect.x, rect.y}), b = world.Apply({rect.xMax(), rect.yMax()});
        // Minimum and absolute difference keep the size positive when the object is mirrored:
        // corners at x 100 and 40 give x 40 and width 60.
        const Rect screen{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                          std::abs(b.y - a.y)};
        // The index comes from the node's address, so `n` must be an element of m_list.nodes, not
        // a copy.
        if (!PassesFilters(int(&n - m_list.nodes.data()), screen.center())) continue;
        scan.targets->push_back({n.go, screen});
        return;  // one rectangle per object
    }
}

// The raycast filters on the node's object and above it, up to the canvas.
bool GraphicRaycaster::PassesFilters(int node, Vec2 screen) const {
    bool ignoreGroups = false;
    for (int k = m_list.nodes[size_t(node)].filterUp; k >= 0;) {
        const Node& n = m_list.nodes[size_t(k)];
        for (uint32_t i = n.filterBegin; i < n.filterEnd; ++i) {
            const Filter& f = m_list.filters[i];
            if (!f.component->isActiveAndEnabled()) continue;
            if (f.group) {
                if (ignoreGroups) continue;
                // The group that sets this is still asked itself; groups met after it are skipped,
                // while filters of other kinds keep their say. A disabled group never gets here,
                // so it cannot cut off its parents.
                if (f.group->ignoreParentGroups) ignoreGroups = true;
            }
            if (!f.filter->IsRaycastLocationValid(screen)) return false;
        }
        // Continues from the parent, because a node with filters has itself as filterUp and the
        // loop would never leave it.
        k = n.parent >= 0 ? m_list.nodes[size_t(n.parent)].filterUp : -1;
    }
    return true;
}

// The order of the innermost nested canvas at or above the node that sorts on its own.
int GraphicRaycaster::SortOrderOf(int node, int rootSortOrder) const {
    // Stops before node 0, the root canvas, whose order the caller passes in. With a canvas of
    // order 20 inside one of order 5, both overriding, the node gets 20.
    for (int k = node; k > 0; k = m_list.nodes[size_t(k)].parent) {
        const RectTransform* rt = m_list.nodes[size_t(k)].rt;
        const Canvas* nested = rt ? UiParts::Active(rt->parts().canvas) : nullptr;
        if (nested && nested->overrideSorting) return nested->sortingOrder;
    }
    return rootSortOrder;
}

}  // namespace eng
