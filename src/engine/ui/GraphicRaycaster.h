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

    Canvas* canvas() const;

  private:
    struct WalkState {
        Vec2 screen;
        int depth = 0;
        std::vector<RaycastResult>* out;
    };
    void Walk(GameObject& go, const Mat3& parentWorld, const Rect& parentRect, int sortOrder,
              WalkState& st);
};

}  // namespace eng
