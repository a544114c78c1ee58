/*
 * Typed entry points for making and killing tweens, with no state kept here. The value overloads
 * go through one template that packs getter, setter and number into the form the manager takes,
 * while the other calls forward directly. TweenManager::Current() is looked up on every call, so a
 * call acts on whichever manager is current at that moment.
 */
#include "engine/anim/Tweens.h"

#include "engine/anim/TweenManager.h"

namespace eng {
namespace {
// T is deduced from the getter, the setter and the value together, so all three must agree, and
// TweenAccessor must have an alternative for it.
template <class T>
Tween Make(std::function<T()> get, std::function<void(T)> set, T value, float duration,
           TweenMode mode) {
    // A Vec2 of (3, 4) is passed on as {3, 4, 0, 0}; `mode` decides whether that means an end
    // value or an amount.
    return TweenManager::Current().CreateValue(TweenAccess<T>{std::move(get), std::move(set)},
                                               ToTweenVec(value), duration, mode);
}
}  // namespace

Tween Tweens::To(std::function<float()> get, std::function<void(float)> set, float end,
                 float duration) {
    return Make(std::move(get), std::move(set), end, duration, TweenMode::To);
}
Tween Tweens::To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end,
                 float duration) {
    return Make(std::move(get), std::move(set), end, duration, TweenMode::To);
}
Tween Tweens::To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
                 float duration) {
    return Make(std::move(get), std::move(set), end, duration, TweenMode::To);
}
Tween Tweens::To(std::function<Color()> get, std::function<void(Color)> set, Color end,
                 float duration) {
    return Make(std::move(get), std::move(set), end, duration, TweenMode::To);
}
Tween Tweens::By(std::function<float()> get, std::function<void(float)> set, float amount,
                 float duration) {
    return Make(std::move(get), std::move(set), amount, duration, TweenMode::By);
}
Tween Tweens::By(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 amount,
                 float duration) {
    return Make(std::move(get), std::move(set), amount, duration, TweenMode::By);
}
Tween Tweens::By(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 amount,
                 float duration) {
    return Make(std::move(get), std::move(set), amount, duration, TweenMode::By);
}

// The std::monostate alternative carries no getter or setter, which leaves the duration as the
// only number that matters.
Tween Tweens::Wait(float duration) {
    return TweenManager::Current().CreateValue(std::monostate{}, {}, duration, TweenMode::To);
}

Sequence Tweens::MakeSequence() {
    return TweenManager::Current().CreateSequence();
}

int Tweens::KillTweensOf(Handle<Object> target, bool complete) {
    return TweenManager::Current().KillTweensOf(target, complete);
}
int Tweens::KillAll(bool complete) {
    return TweenManager::Current().KillAll(complete);
}
bool Tweens::IsTweening(Handle<Object> target) {
    return TweenManager::Current().IsTweening(target);
}
int Tweens::ActiveCount() {
    return TweenManager::Current().ActiveCount();
}

}  // namespace eng
