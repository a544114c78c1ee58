/*
 * Each shortcut here pairs a getter and a setter for one property of a transform, packs the goal,
 * amount or strength into a TweenVec, and has the current context's TweenManager make a record
 * from them. Nothing is read or moved at that moment: the manager's later passes call the pair.
 * Make ties the record to the game object, and MakeSwing adds the swing settings that punches and
 * shakes need before they start.
 */
#include "engine/anim/TransformTweens.h"

#include <algorithm>

#include "engine/anim/TweenManager.h"
#include "engine/scene/GameObject.h"

namespace eng {
namespace {

// The accessors capture the transform itself: the tween's target (its object) is checked
// before every call, so they never run once the object is gone.
TweenAccess<Vec2> LocalXY(Transform* t) {
    return {[t] { return t->localPosition().xy(); },
            [t](Vec2 p) {
                // z is read again at each write, so a change of depth made by other code while the
                // tween runs is kept.
                t->SetLocalPosition({p.x, p.y, t->localPosition().z});
            }};
}
TweenAccess<float> LocalX(Transform* t) {
    return {[t] { return t->localPosition().x; },
            [t](float x) {
                Vec3 p = t->localPosition();
                // The other axes are read afresh at each write, so an x tween and a y tween can
                // run on one transform together without undoing each other's steps.
                t->SetLocalPosition({x, p.y, p.z});
            }};
}
TweenAccess<float> LocalY(Transform* t) {
    return {[t] { return t->localPosition().y; },
            [t](float y) {
                Vec3 p = t->localPosition();
                t->SetLocalPosition({p.x, y, p.z});
            }};
}
TweenAccess<Vec2> WorldXY(Transform* t) {
    return {[t] { return t->position().xy(); },
            [t](Vec2 p) {
                t->SetPosition({p.x, p.y, t->position().z});
            }};
}
TweenAccess<Vec3> Scale3(Transform* t) {
    return {[t] { return t->localScale(); }, [t](Vec3 s) { t->SetLocalScale(s); }};
}
// Axis 0 is x and any other number is y; the write keeps the remaining components.
TweenAccess<float> ScaleAxis(Transform* t, int axis) {
    return {[t, axis] { return axis == 0 ? t->localScale().x : t->localScale().y; },
            [t, axis](float v) {
                Vec3 s = t->localScale();
                (axis == 0 ? s.x : s.y) = v;
                t->SetLocalScale(s);
            }};
}
TweenAccess<float> Angle(Transform* t) {
    return {[t] { return t->localRotationZ(); }, [t](float a) { t->SetLocalRotationZ(a); }};
}

Tween Make(Transform& t, TweenAccessor access, TweenVec param, float duration, TweenMode mode) {
    Tween tw = TweenManager::Current().CreateValue(std::move(access), param, duration, mode);
    // The target is set before any pass can step the record, because Read and Write check it
    // before they touch the captured transform pointer.
    tw.SetTarget(&t.gameObject());
    return tw;
}

// Punches and shakes: the same value plumbing with their swing settings.
Tween MakeSwing(Transform& t, TweenAccessor access, TweenVec param, float duration, TweenMode mode,
                float vibrato, float spread, bool fadeOut) {
    Tween tw = Make(t, std::move(access), param, duration, mode);
    // The settings must be in the record before the tween starts, since a shake works out its
    // whole path from them at that point.
    if (TweenRecord* r = TweenManager::RecordOf(tw)) {
        r->vibrato = std::max(0.f, vibrato);
        // spread means two things. For a punch it is the share of the swing that goes past the
        // start, so an elasticity of 1.5 becomes 1; for a shake it is an angle in degrees, so 200
        // becomes 180.
        r->spread = mode == TweenMode::Punch ? Clamp01(spread) : std::clamp(spread, 0.f, 180.f);
        r->fadeOut = fadeOut;
    }
    return tw;
}

}  // namespace

Tween TransformTweens::MoveLocal(Transform& t, Vec2 to, float duration) {
    return Make(t, LocalXY(&t), ToTweenVec(to), duration, TweenMode::To);
}
Tween TransformTweens::MoveLocalX(Transform& t, float x, float duration) {
    return Make(t, LocalX(&t), ToTweenVec(x), duration, TweenMode::To);
}
Tween TransformTweens::MoveLocalY(Transform& t, float y, float duration) {
    return Make(t, LocalY(&t), ToTweenVec(y), duration, TweenMode::To);
}
Tween TransformTweens::Move(Transform& t, Vec2 to, float duration) {
    return Make(t, WorldXY(&t), ToTweenVec(to), duration, TweenMode::To);
}

Tween TransformTweens::Scale(Transform& t, float uniform, float duration) {
    return Scale(t, Vec3{uniform, uniform, uniform}, duration);
}
Tween TransformTweens::Scale(Transform& t, Vec3 to, float duration) {
    return Make(t, Scale3(&t), ToTweenVec(to), duration, TweenMode::To);
}
Tween TransformTweens::ScaleX(Transform& t, float x, float duration) {
    return Make(t, ScaleAxis(&t, 0), ToTweenVec(x), duration, TweenMode::To);
}
Tween TransformTweens::ScaleY(Transform& t, float y, float duration) {
    return Make(t, ScaleAxis(&t, 1), ToTweenVec(y), duration, TweenMode::To);
}

// From a reading of 350 to a goal of 10 this turns back through 340 degrees rather than on through
// 20.
Tween TransformTweens::Rotate(Transform& t, float degrees, float duration) {
    return Make(t, Angle(&t), ToTweenVec(degrees), duration, TweenMode::To);
}
// Mode By adds just the difference since its last step, so two overlapping calls of 90 and 45 turn
// the object by 135 in all.
Tween TransformTweens::RotateBy(Transform& t, float degrees, float duration) {
    return Make(t, Angle(&t), ToTweenVec(degrees), duration, TweenMode::By);
}

// vibrato times duration, rounded, gives the number of half swings: 10 over 0.5 seconds makes 5,
// of which the second and fourth go past the start, scaled by elasticity.
Tween TransformTweens::PunchPosition(Transform& t, Vec2 punch, float duration, float vibrato,
                                     float elasticity) {
    return MakeSwing(t, LocalXY(&t), ToTweenVec(punch), duration, TweenMode::Punch, vibrato,
                     elasticity, true);
}
Tween TransformTweens::PunchScale(Transform& t, Vec3 punch, float duration, float vibrato,
                                  float elasticity) {
    return MakeSwing(t, Scale3(&t), ToTweenVec(punch), duration, TweenMode::Punch, vibrato,
                     elasticity, true);
}
Tween TransformTweens::PunchRotation(Transform& t, float degrees, float duration, float vibrato,
                                     float elasticity) {
    return MakeSwing(t, Angle(&t), ToTweenVec(degrees), duration, TweenMode::Punch, vibrato,
                     elasticity, true);
}
Tween TransformTweens::ShakePosition(Transform& t, Vec2 strength, float duration, float vibrato,
                                     float randomness, bool fadeOut) {
    return MakeSwing(t, LocalXY(&t), ToTweenVec(strength), duration, TweenMode::Shake, vibrato,
                     randomness, fadeOut);
}
Tween TransformTweens::ShakeScale(Transform& t, Vec3 strength, float duration, float vibrato,
                                  float randomness, bool fadeOut) {
    return MakeSwing(t, Scale3(&t), ToTweenVec(strength), duration, TweenMode::Shake, vibrato,
                     randomness, fadeOut);
}
Tween TransformTweens::ShakeRotation(Transform& t, float degrees, float duration, float vibrato,
                                     float randomness, bool fadeOut) {
    return MakeSwing(t, Angle(&t), ToTweenVec(degrees), duration, TweenMode::Shake, vibrato,
                     randomness, fadeOut);
}

// Nested tweens count too, but with `complete` a nested one just stops where it is while root
// tweens jump to their end.
int TransformTweens::Kill(Transform& t, bool complete) {
    return TweenManager::Current().KillTweensOf(&t.gameObject(), complete);
}

}  // namespace eng
