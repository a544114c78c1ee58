/*
 * Builds an endless rotation sequence in one of three shapes: jumps when step is set, else a swing
 * when outDegree is set, else a full spin. Awake records the starting angle, AddAnim works from
 * it, and stop puts it back.
 */
#include "game/ui/RotateAnim.h"

#include <cmath>

#include "engine/anim/TransformTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/scene/GameObject.h"

void RotateAnim::Awake() {
    // fmod keeps the sign, so -450 comes out as -90 and is then lifted to 270.
    float z = std::fmod(transform().localRotationZ(), 360.f);
    oldRotate = z < 0 ? z + 360.f : z;
    UIEffect::Awake();
}

void RotateAnim::AddAnim() {
    if (!CanAddAnim()) return;
    eng::Transform& t = transform();
    const float s = clockwise ? -1.f : 1.f;
    const float r = oldRotate;
    action = eng::Tweens::MakeSequence();
    if (step == 0 && outDegree == 0) {
        action.Append(
            eng::TransformTweens::RotateBy(t, r + 360 * s, time).SetEase(eng::Ease::Linear));
        // Setting the angle outright keeps rounding from adding up over the loops.
        action.AppendCallback([&t, r] { t.SetLocalRotationZ(r); });
        if (delay >= 0) action.AppendInterval(delay);
    } else if (step == 0) {
        action
            .Append(eng::TransformTweens::RotateBy(t, r + s * outDegree * 0.5f, time * 0.5f)
                        .SetEase(eng::Ease::OutSine))
            .Append(eng::TransformTweens::RotateBy(t, r - s * outDegree * 0.5f, time)
                        .SetEase(eng::Ease::InOutSine))
            .Append(eng::TransformTweens::RotateBy(t, r, time * 0.5f).SetEase(eng::Ease::InSine));
        if (delay >= 0) action.AppendInterval(delay);
    } else {
        const float turn = r + s * step;
        action.AppendCallback([&t, turn] { t.SetLocalRotationZ(t.localRotationZ() + turn); });
        // With time 2 and step 30 the wait is 2 * 30 / 360, about 0.17 s; fabs keeps it positive
        // for a negative step.
        action.AppendInterval(std::fabs(time * step / 360.f));
    }
    // The sequence's target is the object: the callbacks never outlive the transform.
    action.SetLoops(-1).SetTarget(&gameObject());
}

void RotateAnim::stop() {
    transform().SetLocalRotationZ(oldRotate);
    UIEffect::stop();
}
