#pragma once
// The animation driver on an enemy's body skeleton: "walk" (looping), "off" (the hit
// flinch, then walking again) and "die" (after which the enemy is removed). Added by the
// enemy when it starts; lives as long as the body.
#include <string_view>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

class Enemy;
namespace eng {
class SkeletonAnimation;
}

class EnemySke : public eng::Component {
  public:
    static constexpr const char* kWalk = "walk";
    static constexpr const char* kOff = "off";
    static constexpr const char* kDie = "die";

    eng::Handle<Enemy> enemy;
    eng::Handle<eng::SkeletonAnimation> ske;
    bool offTrigger = false;

    const char* TypeName() const override { return "EnemySke"; }

    void PlayWalk();
    void PlayOff();
    void PlayDie();
    void DestroyEnemy();

    std::string_view CurrentAnimation() const;
    float timeScale() const;
    void SetTimeScale(float s);
};
