#pragma once
// The battlefield's shared hit effects: the double-damage burst (and a critical-hit one
// that nothing plays yet). One per battlefield, reachable as Instance() while it lives.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace eng {
class GameObject;
class WorldRenderer;
}  // namespace eng

class GameEffect : public eng::Component {
  public:
    eng::Handle<eng::GameObject> critEffect;
    eng::Handle<eng::GameObject> doubleDamage;

    static GameEffect* Instance();
    const char* TypeName() const override { return "GameEffect"; }
    void Awake() override;
    void OnDestroy() override;

    // A copy of the double-damage effect at `position` (world); it removes itself.
    eng::GameObject* DoubleDamage(eng::Vec3 position);
    // A copy of the critical effect under `renderer`, drawn in front of it.
    eng::GameObject* GetDamage(eng::Vec3 position, eng::WorldRenderer& renderer);
};
