#pragma once
// Press feedback for a button: the object swells to `ratio` while the pointer is down on
// it and returns to its own scale when the pointer comes up.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class ButtonEffectFunction : public eng::Component {
  public:
    float ratio = 1.1f;
    float time = 0.05f;
    eng::Vec3 rawRatio{1, 1, 1};  // the local scale when created

    void OnPress(bool press);

    void Awake() override;
    const char* TypeName() const override { return "ButtonEffectFunction"; }
};
