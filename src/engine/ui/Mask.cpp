/*
 * Clips drawing by the screen-aligned bounds of the object's rectangle but tests the pointer
 * against the rectangle itself, so a rotated mask gives differing answers.
 */
#include "engine/ui/Mask.h"

#include "engine/ui/RectTransform.h"

namespace eng {

void Mask::Awake() {
    RectTransform::Ensure(gameObject()).parts().mask = this;
}

Rect Mask::ClipRect() const {
    auto* rt = gameObject().GetComponent<RectTransform>();
    return rt ? rt->WorldBounds() : Rect{};
}

bool Mask::IsRaycastLocationValid(Vec2 screen) {
    auto* rt = gameObject().GetComponent<RectTransform>();
    return rt && rt->ContainsScreenPoint(screen);
}

}  // namespace eng
