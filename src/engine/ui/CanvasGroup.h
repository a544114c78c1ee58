#pragma once
// Settings shared by a subtree of the interface: an alpha that multiplies every graphic below,
// whether the selectables below are interactable, and whether the graphics below can be hit by the
// pointer. Nested groups multiply unless one ignores its parents.
#include "engine/scene/Component.h"
#include "engine/ui/ICanvasRaycastFilter.h"

namespace eng {

class CanvasGroup : public Component, public ICanvasRaycastFilter {
  public:
    const char* TypeName() const override { return "CanvasGroup"; }
    void Awake() override;

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    bool IsRaycastLocationValid(Vec2) override { return blocksRaycasts; }

    // Whether the groups on `go` and above let its selectables be used.
    static bool AllowsInteraction(const GameObject& go);
    // The product of the group alphas on `go` and above.
    static float EffectiveAlpha(const GameObject& go);
};

}  // namespace eng
