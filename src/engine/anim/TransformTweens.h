#pragma once
// Tween shortcuts for a transform. Each tween's target is the transform's game object, so
// it dies with the object and Tweens::KillTweensOf(&gameObject) (or Kill below) stops it.
// Positions are local unless the name says otherwise; the z coordinate is kept. Angles are
// degrees about z, tweened as plain numbers (no wrapping at 360).
//
// Punches swing towards `punch` and back `vibrato` times a second, ending where they
// started; `elasticity` (0..1) sets how far they swing past the start. Shakes jitter within
// `strength` `vibrato` times a second, each swing turned up to `randomness` degrees from
// the opposite of the last (the engine's seeded random source), ending where they started;
// with `fadeOut` they calm down towards the end.
#include "engine/anim/Tween.h"
#include "engine/core/Math.h"
#include "engine/scene/Transform.h"

namespace eng {

class TransformTweens {
  public:
    static Tween MoveLocal(Transform& t, Vec2 to, float duration);
    static Tween MoveLocalX(Transform& t, float x, float duration);
    static Tween MoveLocalY(Transform& t, float y, float duration);
    // World position.
    static Tween Move(Transform& t, Vec2 to, float duration);

    static Tween Scale(Transform& t, float uniform, float duration);
    static Tween Scale(Transform& t, Vec3 to, float duration);
    static Tween ScaleX(Transform& t, float x, float duration);
    static Tween ScaleY(Transform& t, float y, float duration);

    // To the local z angle `degrees`.
    static Tween Rotate(Transform& t, float degrees, float duration);
    // Turns by `degrees` from wherever it is when each step runs (adds up with other turns).
    static Tween RotateBy(Transform& t, float degrees, float duration);

    static Tween PunchPosition(Transform& t, Vec2 punch, float duration, float vibrato = 10,
                               float elasticity = 1);
    static Tween PunchScale(Transform& t, Vec3 punch, float duration, float vibrato = 10,
                            float elasticity = 1);
    static Tween PunchRotation(Transform& t, float degrees, float duration, float vibrato = 10,
                               float elasticity = 1);
    static Tween ShakePosition(Transform& t, Vec2 strength, float duration, float vibrato = 10,
                               float randomness = 90, bool fadeOut = true);
    static Tween ShakeScale(Transform& t, Vec3 strength, float duration, float vibrato = 10,
                            float randomness = 90, bool fadeOut = true);
    static Tween ShakeRotation(Transform& t, float degrees, float duration, float vibrato = 10,
                               float randomness = 90, bool fadeOut = true);

    // Kills every tween of the transform's object; returns how many.
    static int Kill(Transform& t, bool complete = false);
};

}  // namespace eng
