#pragma once
// Finds the graphics of its canvas under a screen point: active, enabled and marked as raycast
// targets, not hidden from the pointer by a canvas group, a mask or another raycast filter. Sits on
// a root canvas (nested canvases are covered by their root's raycaster).
//
// The objects below the canvas are kept as a flat list in hierarchy order with their graphics and
// raycast filters. When the tree or its components change, only the subtrees that changed are
// listed again; the rectangles are kept until the next layout. Active and enabled flags,
// raycastTarget, positions and filter settings are read at each raycast.
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

namespace eng {

class Canvas;
class CanvasGroup;
class Graphic;
class ICanvasRaycastFilter;
class RectTransform;

class GraphicRaycaster : public Component {
  public:
    const char* TypeName() const override { return "GraphicRaycaster"; }
    void OnEnable() override;
    void OnDisable() override;

    // Every hit under `screen`, topmost first (appended to `out` after clearing it).
    void Raycast(Vec2 screen, std::vector<RaycastResult>& out);
    // The topmost hit; null when the point is over no graphic.
    GameObject* RaycastTop(Vec2 screen);
    // Whether anything would be hit under `screen` (stops at the first hit).
    bool HitsAny(Vec2 screen);

    // A graphic that would catch the pointer, with its screen rectangle (pixels, y up).
    struct Target {
        GameObject* gameObject = nullptr;
        Rect screen;
    };
    // Every graphic that catches the pointer somewhere, in draw order (appended to `out` after
    // clearing it): the layout as the pointer sees it, for overlap and off-screen checks.
    // A graphic whose centre a filter (canvas group, overlay) turns away is left out.
    void CollectTargets(std::vector<Target>& out);

    Canvas* canvas() const;

  private:
    // An object below the canvas (the canvas first), in hierarchy order.
    struct Node {
        GameObject* go = nullptr;
        Handle<GameObject> id;        // tells a later object at the same address apart
        uint64_t version = 0;         // the object's subtree version when listed
        RectTransform* rt = nullptr;  // null for an object without a rectangle
        int parent = -1;
        int end = 0;        // one past the last node of its subtree
        int filterUp = -1;  // the nearest node at or above this one with raycast filters
        uint32_t filterBegin = 0, filterEnd = 0;
        uint32_t graphicBegin = 0, graphicEnd = 0;  // its graphics, in the order they woke
    };
    struct Filter {
        Component* component;
        ICanvasRaycastFilter* filter;
        const CanvasGroup* group;  // when the filter is a canvas group
    };
    struct Scan {
        Vec2 screen;
        int rootSortOrder = 0;
        std::vector<RaycastResult>* out = nullptr;
        bool stopAtFirst = false;  // only whether anything is hit matters
        // Set when collecting targets instead of hitting a point.
        std::vector<Target>* targets = nullptr;
    };

    enum class Outcome { Missed, Hit, Stale };

    // Lays out the canvas, brings the node list and rectangles up to date and runs `scan`;
    // false when the canvas cannot be hit.
    bool Query(Scan scan);
    // Lists `go` and its subtree; `old` is its node in the previous list, or -1.
    void ListNodes(GameObject& go, int parent, int old);
    void CopyListed(int old, int parent);
    int FindOldChild(int oldParent, int& next, GameObject& child) const;
    void MeasureRects();
    Outcome Run(const Scan& scan);
    void CollectAt(const Node& n, const Rect& rect, const Scan& scan);
    bool PassesFilters(int node, Vec2 screen) const;
    int SortOrderOf(int node, int rootSortOrder) const;

    struct Listing {
        std::vector<Node> nodes;
        std::vector<Filter> filters;
        std::vector<Graphic*> graphics;
    };
    Listing m_list, m_old;
    uint64_t m_listedVersion = ~uint64_t(0);
    // Each node's rectangle, as of the layout generation and pass count below.
    std::vector<Rect> m_rects;
    uint64_t m_measuredGeneration = 0, m_measuredPasses = ~uint64_t(0);
};

}  // namespace eng
