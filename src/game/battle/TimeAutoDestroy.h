#pragma once
// Removes a short-lived effect object after `lifeTime` seconds of frame time.
#include "engine/scene/Component.h"

class TimeAutoDestroy : public eng::Component {
  public:
    float _t = 0;
    float lifeTime = 1;

    const char* TypeName() const override { return "TimeAutoDestroy"; }
    void Update(float dt) override;
    void OnEnable() override { _t = 0; }
};
