/*
 * Scales an object to an absolute factor through one transform tween.
 */
#include "game/ui/UIScaleEffect.h"

#include "engine/anim/TransformTweens.h"

eng::Tween UIScaleEffect::Do(eng::GameObject* go, float scaleto, float atime) {
    if (!go) return {};
    return eng::TransformTweens::Scale(go->transform(), scaleto, atime);
}
