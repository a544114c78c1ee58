#pragma once
// On a tall screen (height at least twice the width, in whole numbers) lowers the object's
// rectangle out of the way of the top notch: its top edge by 44 units times its top anchor
// and its bottom edge by 44 times its bottom anchor. A top-anchored piece moves down, a
// full-height one loses 44 units at the top, a bottom-anchored one stays. Applied when made
// and again whenever the window changes shape, always from the template's own offsets.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class LongScreenFit : public eng::Component {
  public:
    static constexpr float kNotch = 44;

    static bool IsLongScreen(int width, int height) { return width > 0 && height / width >= 2; }

    void Awake() override;
    // Before the canvas lays out, so a resize shows the new place in the same frame.
    int ExecutionOrder() const override { return -50; }
    void LateUpdate(float) override;
    const char* TypeName() const override { return "LongScreenFit"; }

  private:
    void Apply();

    eng::Vec2 m_baseMin, m_baseMax;
    int m_width = -1, m_height = -1;
    bool m_based = false;
};
