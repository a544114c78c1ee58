#pragma once
// Finds the graphics of its canvas under a screen point: active, enabled and marked as raycast
// targets, not hidden from the pointer by a canvas group, a mask or another raycast filter. Sits on
// a root canvas (nested canvases are covered by their root's raycaster).
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

namespace eng {

class Canvas;

class GraphicRaycaster : public Component {
  public:
    const char* TypeName() const override { return "GraphicRaycaster"; }
    void OnEnable() override;
    void OnDisable() override;

    // Every hit under `screen`, topmost first (appended to `out` after clearing it).
    void Raycast(Vec2 screen, std::vector<RaycastResult>& out);
    // The topmost hit; null when the point is over no graphic.
    GameObject* RaycastTop(Vec2 screen);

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
    struct WalkState {
        Vec2 screen;
        int depth = 0;
        std::vector<RaycastResult>* out = nullptr;
        // Set when collecting targets instead of hitting a point.
        std::vector<Target>* targets = nullptr;
    };
    void CollectAt(GameObject& go, const Mat3& world, const Rect& rect, WalkState& st);
    void Walk(GameObject& go, const Mat3& parentWorld, const Rect& parentRect, int sortOrder,
              WalkState& st);
};

}  // namespace eng
