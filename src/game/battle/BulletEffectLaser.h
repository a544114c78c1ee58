#pragma once
// A beam from the shooter's muzzle to where its bullet landed: when shown it leaves the
// effect's parent, stretches a 100-unit graphic over the distance and turns along it.
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

class Bullet;

class BulletEffectLaser : public eng::Component {
  public:
    static constexpr float graphicLength = 100.f;
    eng::Handle<Bullet> bullet;

    const char* TypeName() const override { return "BulletEffectLaser"; }
    void OnEnable() override;
};
