#pragma once
// A defender drawn in a window: its interface skeleton idles, attacks (a newly reached
// level) or stands frozen as a black silhouette (the next level to reach). Each call does
// nothing without a skeleton.
#include <memory>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/battle/DefenderSke.h"

namespace eng {
class Graphic;
}

class DefenderUI : public eng::Component {
  public:
    // Found on this object when not set.
    DefenderSkeleton* ske = nullptr;
    // The skeleton's graphic, tinted for the silhouette.
    eng::Handle<eng::Graphic> graphic;

    const char* TypeName() const override { return "DefenderUI"; }
    void Awake() override;

    void PlayIdle();
    void PlayAttack();
    void TheStaticItem();

  private:
    void Play(const char* name);
    // Our view of an interface skeleton animation found on the object.
    std::unique_ptr<DefenderSkeleton> m_own;
};
