#pragma once
// The animation driver on a defender's body: starts attacks, replays an attack that was
// ordered while one was still playing, speeds the attack animation up to fit the attack
// interval, and passes the "AttackShoot" event back to the defender. Added by the
// defender when it starts; lives as long as the body.
#include <memory>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

class Defender;

// What the driver needs from the body's skeleton animation (track 0 only). The skeleton
// component of a defender body implements it.
class DefenderSkeleton {
  public:
    virtual ~DefenderSkeleton() = default;
    // Replaces track 0's current entry.
    virtual void PlayAnimation(std::string_view name, bool loop) = 0;
    // The animation of track 0's current entry, empty when none.
    virtual std::string_view CurrentAnimation() const = 0;
    virtual void SetCurrentLoop(bool loop) = 0;
    virtual void SetAnimationTimeScale(float scale) = 0;
    // The time scale `scale` while `animation` is track 0's current one, else 1: the driver
    // asks this every frame, so a skeleton may answer it in one look.
    virtual void FitTimeScale(std::string_view animation, float scale) {
        SetAnimationTimeScale(CurrentAnimation() == animation ? scale : 1.f);
    }
    // Length in seconds of an animation of the skeleton data; 0 when it has none.
    virtual float AnimationDuration(std::string_view name) const = 0;
    // Where events and completions of track 0 are reported. `current` says whether the
    // finished entry is still track 0's current one.
    struct Listener {
        virtual ~Listener() = default;
        virtual void OnSkeletonEvent(std::string_view event) = 0;
        virtual void OnSkeletonComplete(std::string_view animation, bool current) = 0;
    };
    virtual void SetListener(Listener* listener) = 0;
};

class DefenderSke : public eng::Component, public DefenderSkeleton::Listener {
  public:
    eng::Handle<Defender> defender;
    DefenderSkeleton* ske = nullptr;
    // The skeleton view this driver made for a body without one of its own.
    std::unique_ptr<DefenderSkeleton> ownSkeleton;
    // Another attack was ordered while one was playing.
    bool attackTrigger = false;

    ~DefenderSke() override;
    const char* TypeName() const override { return "DefenderSke"; }
    void Update(float dt) override;

    void PlayAttack();
    void PlayNormal();
    void OnSkeletonEvent(std::string_view event) override;
    void OnSkeletonComplete(std::string_view animation, bool current) override;

    // Time scale of the attack animation: it is sped up to fit the attack interval.
    static float AttackTimeScale(float attackAnimLength, float cd, bool frenzy);
};
