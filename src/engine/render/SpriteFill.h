#pragma once
// Shows only a part (0 to 1) of the object's sprite through the fill look, e.g. the
// enemies' health bars. Applied when created and on every change.
#include "engine/scene/Component.h"

namespace eng {

class SpriteFill : public Component {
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

}  // namespace eng
