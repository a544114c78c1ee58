#pragma once
// Sizes its own rectangle to what its content asks for (a layout group's children, a text), per
// axis; run by the layout pass before the object's children are placed.
#include "engine/scene/Component.h"

namespace eng {

class RectTransform;

class ContentSizeFitter : public Component {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    const char* TypeName() const override { return "ContentSizeFitter"; }
    void Awake() override;

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Apply(RectTransform& rt);
};

}  // namespace eng
