#pragma once
// Sizes its own rectangle to what its content asks for (a layout group's children, a text), per
// axis; run by the layout pass before the object's children are placed.
#include "engine/scene/Component.h"
#include "engine/ui/LayoutInput.h"

namespace eng {

class RectTransform;

class ContentSizeFitter : public Component, public ILayoutInput {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    const char* TypeName() const override { return "ContentSizeFitter"; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool TakeLayoutChange() override;

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Apply(RectTransform& rt);

  private:
    FitMode m_seen[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

}  // namespace eng
