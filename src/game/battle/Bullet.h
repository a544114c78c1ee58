#pragma once
// A defender's homing shot, taken from its unit's pool. It turns towards the target's hit
// point, flies at a fixed speed, deals the unit's power on arrival and may trigger the
// unit's skill; when the target dies or leaves first it goes back to the pool quietly.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng
class Defender;
class DefenderTarget;
class Bullet;

// One unit's bullets: copies of its hidden bullet template under the shared bullet parent,
// reused once they land. Every bullet made, pooled or flying, goes when the unit goes.
class BulletPool {
  public:
    void Init(Bullet& prototype, eng::Transform* parent, int prewarm);
    // A bullet made active (a new copy when none is free); null before Init.
    Bullet* Take();
    void Release(Bullet& bullet);
    void DestroyAll();
    int madeCount() const { return int(m_all.size()); }
    int freeCount() const { return int(m_free.size()); }

  private:
    Bullet* Make();
    eng::Handle<Bullet> m_proto;
    eng::Handle<eng::GameObject> m_parent;
    std::vector<eng::Handle<Bullet>> m_free, m_all;
};

class Bullet : public eng::Component {
  public:
    float bulletSpeed = 750;
    // Hit effect template (a hidden child of the bullet template or of the unit).
    eng::Handle<eng::GameObject> spEffect;
    // The hit effect goes to the enemy's feet instead of where the bullet is.
    bool effFoot = false;
    std::string shootSound;
    std::string hitSound;
    eng::Handle<Defender> from;
    eng::Handle<DefenderTarget> target;

    const char* TypeName() const override { return "Bullet"; }
    void Update(float dt) override;

    void GameInit(Defender* from, DefenderTarget* target);
    // One flight step of `dt` seconds.
    void Step(float dt);

  private:
    friend class BulletPool;
    void Hit(DefenderTarget& enemy, Defender& shooter);
    void ShowEffect(DefenderTarget& enemy);
    void Recycle();
    BulletPool* m_pool = nullptr;
};
