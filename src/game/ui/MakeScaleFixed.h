#pragma once
// Every frame: local scale `sc`, then the world scale that gives divided by `sc`, per axis.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class MakeScaleFixed : public eng::Component {
  public:
    eng::Vec3 sc{1, 1, 1};

    void Update(float) override;
    const char* TypeName() const override { return "MakeScaleFixed"; }
};
