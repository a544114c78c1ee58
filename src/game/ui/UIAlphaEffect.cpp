/*
 * Fades one object by tweening a single alpha value, read and written through a pair of small
 * lambdas. The graphic is looked up first, so on an object with both only the graphic fades.
 */
#include "game/ui/UIAlphaEffect.h"

#include "engine/anim/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

eng::Tween UIAlphaEffect::Do(eng::GameObject* go, float alphato, float atime) {
    if (!go) return {};
    if (auto* g = go->GetComponent<eng::Graphic>())
        return eng::Tweens::To([g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); },
                               alphato, atime)
            .SetTarget(g);
    if (auto* group = go->GetComponent<eng::CanvasGroup>())
        return eng::Tweens::To([group] { return group->alpha; },
                               [group](float a) { group->alpha = a; }, alphato, atime)
            .SetTarget(group);
    return {};
}
