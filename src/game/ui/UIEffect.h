#pragma once
// Base of the looping attention effects on interface objects (a pulsing icon, a spinning
// ray). Starts when created, after `delay` seconds when there is one; the derived effect
// builds its endless sequence in AddAnim. stop() cancels a pending start, stops the loop
// and lets the derived effect put the object back.
#include "engine/anim/Sequence.h"
#include "engine/scene/Component.h"

class UIEffect : public eng::Component {
  public:
    float time = 1;   // one cycle, seconds
    float delay = 0;  // before the first cycle, and the pause after each
    bool playing = true;
    int startInvokeId = -1;
    eng::Sequence action;

    // The effect's own start and stop, called on waking and by the windows; not the
    // engine's Start.
    virtual void start();  // NOLINT(bugprone-virtual-near-miss)
    virtual void stop();
    virtual void AddAnim() {}
    // False while a start is pending or a loop runs; otherwise ends the old loop and claims
    // the slot for a new one.
    virtual bool CanAddAnim();

    void Awake() override { start(); }
    void OnDestroy() override { action.Kill(); }
    const char* TypeName() const override { return "UIEffect"; }
};
