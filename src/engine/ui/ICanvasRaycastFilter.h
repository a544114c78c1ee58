#pragma once
// Implemented by components that decide whether a pointer at a screen position may hit the graphics
// of their object and of everything below it (canvas groups, masks, the tutorial's overlay with a
// hole).
#include "engine/core/Math.h"

namespace eng {

class ICanvasRaycastFilter {
  public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vec2 screen) = 0;
};

}  // namespace eng
