#pragma once
// A defender's homing shot, taken from its unit's pool. It turns towards the target's hit
// point, flies at a fixed speed, deals the unit's power on arrival and may trigger the
// unit's skill; when the target dies or leaves first it goes back to the pool quietly.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace eng {
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace eng
class Defender;
class DefenderTarget;
class GameObjectPool;

class Bullet : public eng::Component {
  public:
    float bulletSpeed = 750;
    // Hit effect template (a hidden child of the bullet template or of the unit).
    eng::Handle<eng::GameObject> spEffect;
    // The hit effect goes to the enemy's feet instead of where the bullet is.
    bool effFoot = false;
    std::string shootSound;
    std::string hitSound;
    // The glow around the shot and the streak behind it, tinted by the shooter's skill so a
    // slowing, doubling or freezing shot reads apart from a plain one.
    eng::Handle<eng::SpriteRenderer> spGlow;
    eng::Handle<eng::SpriteRenderer> spTrail;
    eng::Handle<Defender> from;
    eng::Handle<DefenderTarget> target;

    Bullet();
    ~Bullet() override;
    const char* TypeName() const override { return "Bullet"; }
    void Update(float dt) override;
    void OnDestroy() override;

    void GameInit(Defender* from, DefenderTarget* target);
    // One flight step of `dt` seconds.
    void Step(float dt);
    // The colour of a shot of the table's skill kind `skill` (unknown kinds look plain).
    static eng::Color ShotColor(int skill);
    // The glow's picture: round, or with colour-blind marks a shape for each skill.
    static const char* GlowArt(int skill);
    // With colour-blind marks, the skill's shape as a glyph and a space ("" otherwise or for
    // none), put before the skill's text where a row names it.
    static std::string SkillMark(int skill);
    // Sorting-order lift of hit effects over the enemy's body; its health bar sits at +1.
    static constexpr int kHitEffectLift = 2;

  private:
    void Hit(DefenderTarget& enemy, Defender& shooter);
    void ShowEffect(DefenderTarget& enemy);
    // Back to the unit's pool (with or without an effect shown before).
    void Recycle();
    // Copies of the hit effect, reused: every hit shows one, so making a new one each time
    // would allocate on every hit of the battle.
    std::unique_ptr<GameObjectPool> m_effects;
};
