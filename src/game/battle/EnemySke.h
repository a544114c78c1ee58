#pragma once
// The animation driver on an enemy's body. It plays the body's three animations, "walk"
// (looping), "off" (the hit flinch, then back to walking) and "die" (then the enemy is
// removed), and poses the body's sprite for each: a walking bob, a recoil, a fall and
// fade. Added by the enemy when it starts; lives as long as the body.
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

class Enemy;
namespace eng {
class SpriteRenderer;
}

class EnemySke : public eng::Component {
  public:
    static constexpr const char* kWalk = "walk";
    static constexpr const char* kOff = "off";
    static constexpr const char* kDie = "die";

    eng::Handle<Enemy> enemy;
    eng::Handle<eng::SpriteRenderer> ske;
    bool offTrigger = false;

    const char* TypeName() const override { return "EnemySke"; }
    void Awake() override;
    void Update(float dt) override;

    void PlayWalk();
    void PlayOff();
    void PlayDie();
    void DestroyEnemy();

    std::string_view CurrentAnimation() const { return m_current; }
    float timeScale() const { return m_timeScale; }
    void SetTimeScale(float s) { m_timeScale = s; }
    static float AnimationDuration(std::string_view name);

  private:
    void SetAnimation(std::string_view name, bool loop);
    void Pose();

    std::string m_current;
    bool m_loop = false;
    float m_time = 0;
    float m_timeScale = 1;
    std::string m_queued;
    eng::Vec3 m_restPosition;
    float m_restAlpha = 1;
};
