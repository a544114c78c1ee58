/*
 * Moves an object between its parent's local origin and a given place, outwards on entering and
 * back on closing.
 */
#include "game/ui/UICenterDiffuceEffect.h"

#include "engine/anim/TransformTweens.h"
#include "game/ui/UITools.h"

eng::Tween UICenterDiffuceEffect::OnEnter(eng::GameObject* go, eng::Vec3 startPos, float atime) {
    if (!go) return {};
    UITools::ResetAndUpdateAnchors(go);
    // Set before the tween is made, so the move begins at zero; `startPos` is its end.
    go->transform().SetLocalPosition({0, 0, 0});
    return eng::TransformTweens::MoveLocal(go->transform(), startPos.xy(), atime);
}

eng::Tween UICenterDiffuceEffect::OnClose(eng::GameObject* go, float atime) {
    if (!go) return {};
    return eng::TransformTweens::MoveLocal(go->transform(), {0, 0}, atime);
}
