#pragma once
// Overrides the layout sizes of its object (negative = not set), or takes it out of its parent's
// layout group altogether.
#include "engine/scene/Component.h"
#include "engine/ui/LayoutInput.h"

namespace eng {

class LayoutElement : public Component, public ILayoutInput {
  public:
    const char* TypeName() const override { return "LayoutElement"; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool TakeLayoutChange() override;

    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;

  private:
    struct Fields {
        bool ignoreLayout = false;
        float minWidth = -1, minHeight = -1;
        float preferredWidth = -1, preferredHeight = -1;
        float flexibleWidth = -1, flexibleHeight = -1;
        bool operator==(const Fields&) const = default;
    };
    Fields m_seen;
};

}  // namespace eng
