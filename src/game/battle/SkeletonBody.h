#pragma once
// The defender driver's view of a body's skeleton animation (track 0): plays, loops, time
// scale, durations, and events and completions passed to the driver. Owned by the driver
// on the same object; removes its listeners when it goes.
#include <string_view>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Object.h"
#include "game/battle/DefenderSke.h"

class SkeletonBody : public DefenderSkeleton {
  public:
    explicit SkeletonBody(eng::SkeletonAnimation& anim);
    ~SkeletonBody() override;
    SkeletonBody(const SkeletonBody&) = delete;
    SkeletonBody& operator=(const SkeletonBody&) = delete;

    void PlayAnimation(std::string_view name, bool loop) override;
    std::string_view CurrentAnimation() const override;
    void SetCurrentLoop(bool loop) override;
    void SetAnimationTimeScale(float scale) override;
    void FitTimeScale(std::string_view animation, float scale) override;
    float AnimationDuration(std::string_view name) const override;
    void SetListener(Listener* listener) override { m_listener = listener; }

  private:
    eng::Handle<eng::SkeletonAnimation> m_anim;
    Listener* m_listener = nullptr;
    int m_eventId = -1, m_completeId = -1;
};
