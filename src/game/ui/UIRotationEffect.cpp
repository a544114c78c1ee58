/*
 * Turns an object by a relative angle through one transform tween.
 */
#include "game/ui/UIRotationEffect.h"

#include "engine/anim/TransformTweens.h"

eng::Tween UIRotationEffect::Do(eng::GameObject* go, float rotAngle, float atime) {
    if (!go) return {};
    return eng::TransformTweens::RotateBy(go->transform(), rotAngle, atime);
}
