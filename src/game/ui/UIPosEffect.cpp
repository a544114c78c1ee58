/*
 * Starts up to two tweens, one per axis with an offset, and both run even though one is returned.
 */
#include "game/ui/UIPosEffect.h"

#include "engine/anim/TransformTweens.h"
#include "engine/anim/Tweens.h"

eng::Tween UIPosEffect::Do(eng::GameObject* go, float dx, float dy, float atime) {
    if (!go) return {};
    eng::Transform& t = go->transform();
    // Offsets count from here: at x 10 a `dx` of -30 ends at -20.
    const eng::Vec3 p = t.localPosition();
    eng::Tween x, y;
    if (dx != 0) x = eng::TransformTweens::MoveLocalX(t, p.x + dx, atime);
    if (dy != 0) y = eng::TransformTweens::MoveLocalY(t, p.y + dy, atime);
    if (dy != 0) return y;
    if (dx != 0) return x;
    return eng::Tweens::Wait(atime).SetTarget(go);
}
