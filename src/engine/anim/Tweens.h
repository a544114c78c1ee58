#pragma once
// The entry points of the tween module for game and widget code: tween any float, Vec2,
// Vec3 or Color through a getter and a setter, build sequences, and kill tweens by target.
// Everything goes to the current context's TweenManager (see TweenManager::Install).
//
//   Tweens::To([img] { return img->color().a; }, [img](float a) { img->SetAlpha(a); }, 0.f, 0.3f)
//       .SetTarget(img)            // dies with the image; KillTweensOf(img) finds it
//       .SetEase(Ease::InExpo)
//       .OnComplete([] { ... });
//
// Set a target whenever the getter or setter reaches into a scene object: the tween then
// never calls them once that object is gone.
#include <functional>

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class Tweens {
  public:
    // From the value when the tween starts (after its delay) to `end` over `duration` s.
    static Tween To(std::function<float()> get, std::function<void(float)> set, float end,
                    float duration);
    static Tween To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end,
                    float duration);
    static Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
                    float duration);
    static Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end,
                    float duration);
    // Adds `amount` over `duration` to whatever the value is, so several may run on one
    // value at once and each loop adds it again.
    static Tween By(std::function<float()> get, std::function<void(float)> set, float amount,
                    float duration);
    static Tween By(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 amount,
                    float duration);
    static Tween By(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 amount,
                    float duration);
    // A tween that changes nothing: a timer with the delay, ease and callbacks of a tween.
    static Tween Wait(float duration);
    static Sequence MakeSequence();

    // Kills the tweens of `target` (nested ones too); returns how many.
    static int KillTweensOf(Handle<Object> target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(Handle<Object> target);
    // Live root tweens and sequences.
    static int ActiveCount();
};

}  // namespace eng
