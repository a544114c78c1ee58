#pragma once
// A hit effect that swells while it shows: scale grows by `scaleR` per second from 1.
#include "engine/scene/Component.h"

class BulletEffectScale : public eng::Component {
  public:
    float scaleR = 1.01f;

    const char* TypeName() const override { return "BulletEffectScale"; }
    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;
};
