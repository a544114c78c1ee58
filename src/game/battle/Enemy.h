#pragma once
// One walker of a wave, made by the spawner from an enemy table row. It walks the path at
// the row's speed, carries a health bar, takes the defenders' damage, slow and freeze, and
// at zero health plays its death, pays its coins 0.1 s later (doubled, six times while the
// triple loot runs) and leaves the wave. Reaching the last waypoint fails the wave. Lives
// from its wave's spawn until it dies or gets through.
#include <array>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "game/battle/DefenderTarget.h"
#include "game/core/BigInteger.h"

class EnemyMeta;
class EnemySke;
namespace eng {
class SpriteRenderer;
}
class EnemySpawner;
class HealthBar;
namespace eng {
class GameObject;
class SkeletonAnimation;
}  // namespace eng

class Enemy : public DefenderTarget {
  public:
    static constexpr eng::Color slowColor{0, 1, 0.9f, 1};
    static constexpr eng::Color freezeColor{0, 0, 1, 1};
    static constexpr float kSmallScale = 0.67f;
    static constexpr float kArriveDistance = 1.0f;
    static constexpr float kPayDelay = 0.1f;
    // Hit effects a body may carry at once without its child list growing.
    static constexpr size_t kEffectRoom = 32;

    int id = 1;
    const EnemyMeta* meta = nullptr;
    BigInteger hp{15};
    // The body's skeleton and its driver.
    eng::Handle<eng::SkeletonAnimation> ske;
    eng::Handle<EnemySke> dske;
    eng::Handle<eng::GameObject> skeParent;
    eng::Handle<eng::GameObject> hitPosition;
    std::string dieSound;
    bool noOffAnim = false;
    bool isActive = false;
    bool Boss = false;
    float speedScale = 1;
    eng::Handle<HealthBar> healthBar;
    int pathId = 0;
    float moveDistance = 0;
    float buffTime = 0;
    // Told when the enemy leaves the wave.
    eng::Handle<EnemySpawner> spawner;
    // The spawner's pool this enemy goes back to when it leaves (-1: destroyed instead).
    int poolIndex = -1;

    const char* TypeName() const override { return "Enemy"; }
    void Start() override;
    void Update(float dt) override;

    void GameInit(int id, bool boss);
    // Puts a kept enemy back as its template made it, before GameInit hands it out again:
    // walking, untinted, facing the way it was made, drawn and updated as the newest.
    void Reuse();
    void Move(float dt);
    void UpdateBuff(float dt);
    void BuffOver();

    void GetDamage(const BigInteger& d, bool isAnim) override;
    void GetSlow() override;
    void GetFreeze() override;
    void GetDoubleDamage() override;

    bool IsActive() const { return isActive; }
    void SetActive() { isActive = true; }
    void UnActive() { isActive = false; }
    void DestroyMe();

    bool IsTargetActive() const override { return isActive; }
    float MoveDistance() const override { return moveDistance; }
    eng::Vec3 HitPoint() const override;
    eng::Transform* SkeParent() const override;
    eng::WorldRenderer* BodyRenderer() const override;

    // Coins one kill of `meta` pays now, into `out`: money x 2, x 6 while the triple loot runs.
    static void KillReward(BigInteger& out, const EnemyMeta& meta);

  private:
    void Die();
    void ShowCoinText(const BigInteger& amount);
    enum Look { kRawLook, kSlowLook, kFreezeLook };
    // Puts look `k` on the body. The looks trade places with the body's material instead of
    // being copied into it, so a tint that comes and goes costs no allocation.
    void ShowLook(Look k);
    void MakeLook(Look k);
    eng::SpriteRenderer* Body() const;
    void SetBodyTimeScale(float s);
    bool m_left = false;
    BigInteger m_percent;  // of health left, kept so a hit allocates nothing
    BigInteger m_reward;   // of the last kill, kept so a kill allocates nothing
    // As the template made them, taken at the first GameInit.
    // The looks not on the body; the slot of the one shown holds a spare.
    std::array<eng::Material, 3> m_looks;
    std::array<bool, 3> m_lookMade{true, false, false};
    Look m_look = kRawLook;
    bool m_madeTaken = false;
    eng::Vec3 m_madeSkeScale{1, 1, 1};
    int m_madeOrder = 0;
};
