#pragma once
// Press feedback for a button: the object swells to `ratio` while the pointer is down on
// it and returns to its own scale when the pointer comes up. A mouse resting over it swells
// it half as much (hover).
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class ButtonEffectFunction : public eng::Component {
  public:
    float ratio = 1.1f;
    float time = 0.05f;
    eng::Vec3 rawRatio{1, 1, 1};  // the local scale when created

    void OnPress(bool press);
    void OnHover(bool over);
    bool hovered() const { return m_hovered; }

    void Awake() override;
    void OnDisable() override;
    const char* TypeName() const override { return "ButtonEffectFunction"; }

  private:
    void ScaleTo(float r);
    bool m_pressed = false, m_hovered = false;
};
