#pragma once
// What a defender and its bullets need from something they shoot: whether it still
// fights, how far it has walked, where bullets aim, where hit effects go, and the damage
// and skill calls. Enemies derive from it; the battle hands defenders the wave's list.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/core/BigInteger.h"

namespace eng {
class WorldRenderer;
}

class DefenderTarget : public eng::Component {
  public:
    // Alive and on the path: may be targeted and hit.
    virtual bool IsTargetActive() const = 0;
    // Distance walked along the path; the furthest enemy is attacked first.
    virtual float MoveDistance() const = 0;
    // World point bullets fly to.
    virtual eng::Vec3 HitPoint() const = 0;
    // The body's parent: hit effects go beside it, at its feet, at its size.
    virtual eng::Transform* SkeParent() const = 0;
    // The body renderer hit effects are drawn just before (may be null).
    virtual eng::WorldRenderer* BodyRenderer() const { return nullptr; }

    virtual void GetDamage(const BigInteger& damage, bool flinch) = 0;
    virtual void GetSlow() = 0;
    virtual void GetFreeze() = 0;
    virtual void GetDoubleDamage() = 0;
};
