#pragma once
// Turns its object for attention, forever: a full spin per `time` (step and outDegree 0),
// a swing of outDegree (step 0), or jumps of `step` degrees so that a full circle takes
// `time`. Every turn adds to the current angle.
#include "game/ui/UIEffect.h"

class RotateAnim : public UIEffect {
  public:
    bool clockwise = true;
    float outDegree = 0;
    float step = 0;
    float oldRotate = 0;  // local z angle in [0, 360) when created

    void Awake() override;
    void AddAnim() override;
    void stop() override;
    const char* TypeName() const override { return "RotateAnim"; }
};
