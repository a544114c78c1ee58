#pragma once
// Overrides the layout sizes of its object (negative = not set), or takes it out of its parent's
// layout group altogether.
#include "engine/scene/Component.h"

namespace eng {

class LayoutElement : public Component {
  public:
    const char* TypeName() const override { return "LayoutElement"; }
    void Awake() override;

    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

}  // namespace eng
