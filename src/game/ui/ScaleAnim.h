#pragma once
// Pulses its object's uniform scale between minScale and maxScale, one cycle in `time`,
// then rests `delay`, forever.
#include "game/ui/UIEffect.h"

class ScaleAnim : public UIEffect {
  public:
    float minScale = 1;
    float maxScale = 1;
    float oldScale = 1;  // local x scale when created

    void Awake() override;
    void AddAnim() override;
    void stop() override;
    const char* TypeName() const override { return "ScaleAnim"; }
};
