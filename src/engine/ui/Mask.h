#pragma once
// Clips everything below its object to its rectangle, for drawing and for the pointer (scroll
// views). The mask's own graphic is drawn unless showMaskGraphic is off. Clipping is by the
// rectangle's screen bounds.
#include "engine/scene/Component.h"
#include "engine/ui/ICanvasRaycastFilter.h"

namespace eng {

class Mask : public Component, public ICanvasRaycastFilter {
  public:
    const char* TypeName() const override { return "Mask"; }
    void Awake() override;

    bool showMaskGraphic = true;

    // The clip rectangle in screen space.
    Rect ClipRect() const;
    bool IsRaycastLocationValid(Vec2 screen) override;
};

}  // namespace eng
