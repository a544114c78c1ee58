#pragma once
// The pickable shape of a battlefield object (cells, defenders, the trash can): a circle
// when `radius` is above zero, else a box of `size`, both in world units around the
// object's position plus `offset`. The battle controller picks through these; a disabled
// collider or an inactive object is never hit.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

class BattleCollider : public eng::Component {
  public:
    BattleCollider();
    ~BattleCollider() override;

    float radius = 0;
    eng::Vec2 size{100, 100};
    eng::Vec2 offset;

    const char* TypeName() const override { return "BattleCollider"; }

    // Whether the world point lies inside (the object's world scale stretches the shape).
    bool Contains(eng::Vec2 world) const;
    // The object whose collider holds the point, or null. Where colliders overlap the one
    // visited last in scene order wins: a unit standing on a cell is its descendant, so
    // it is found before the cell under it.
    static eng::GameObject* Pick(const eng::Scene& scene, eng::Vec2 world);

  private:
    static eng::GameObject* PickByWalk(const eng::Scene& scene, eng::Vec2 world);
};
