/*
 * Runs an endless pulse: Awake records the scale, AddAnim starts from minScale and loops up and
 * back, and stop restores the recorded scale.
 */
#include "game/ui/ScaleAnim.h"

#include "engine/anim/TransformTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/scene/GameObject.h"

void ScaleAnim::Awake() {
    oldScale = transform().localScale().x;
    UIEffect::Awake();
}

void ScaleAnim::AddAnim() {
    if (!CanAddAnim()) return;
    eng::Transform& t = transform();
    t.SetLocalScale({minScale, minScale, minScale});
    action = eng::Tweens::MakeSequence();
    action
        .Append(eng::TransformTweens::Scale(t, maxScale, time * 0.5f).SetEase(eng::Ease::InOutSine))
        .Append(
            eng::TransformTweens::Scale(t, minScale, time * 0.5f).SetEase(eng::Ease::InOutSine));
    // A delay of 0 still adds an interval; a negative one leaves it out.
    if (delay >= 0) action.AppendInterval(delay);
    action.SetLoops(-1).SetTarget(&gameObject());
}

void ScaleAnim::stop() {
    transform().SetLocalScale({oldScale, oldScale, oldScale});
    UIEffect::stop();
}
