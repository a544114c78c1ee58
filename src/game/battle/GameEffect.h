#pragma once
// The battlefield's shared hit effects: the double-damage burst (and a critical-hit one
// that nothing plays yet). One per battlefield, reachable as Instance() while it lives.
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace eng {
class GameObject;
class WorldRenderer;
}  // namespace eng

class GameObjectPool;

class GameEffect : public eng::Component {
  public:
    // Bursts made ready when the first one plays; the pool grows past this on a busy board.
    static constexpr int kDoubleDamageCopies = 8;

    eng::Handle<eng::GameObject> critEffect;
    eng::Handle<eng::GameObject> doubleDamage;

    GameEffect();
    ~GameEffect() override;
    static GameEffect* Instance();
    const char* TypeName() const override { return "GameEffect"; }
    void Awake() override;
    void OnDestroy() override;

    // A copy of the double-damage effect at `position` (world), kept in a pool: it goes back
    // by itself when its time is up, so a warm pool makes no new object.
    eng::GameObject* DoubleDamage(eng::Vec3 position);
    // A copy of the critical effect under `renderer`, drawn in front of it.
    eng::GameObject* GetDamage(eng::Vec3 position, eng::WorldRenderer& renderer);

  private:
    std::unique_ptr<GameObjectPool> m_doubleDamage;
};
