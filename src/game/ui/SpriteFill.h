#pragma once
// Shows only a part (0 to 1) of the object's sprite through the fill look, e.g. the
// enemies' health bars. Applied when created and on every change.
#include "engine/scene/Component.h"

class SpriteFill : public eng::Component {
  public:
    float fillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void setFillAmount(float v);

    void Awake() override { Apply(); }
    const char* TypeName() const override { return "SpriteFill"; }

  private:
    void Apply();
    float _fillAmount = 0;
};
