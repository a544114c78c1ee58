/*
 * Combines the settings of the groups on an object and above it, walking upwards until the root or
 * a group that ignores its parents.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
// The active group on `t`'s object, if any.
const CanvasGroup* GroupOn(const Transform& t) {
    auto* rt = t.gameObject().GetComponent<RectTransform>();
    return rt ? UiParts::Active(rt->parts().canvasGroup) : nullptr;
}
}  // namespace

void CanvasGroup::Awake() {
    RectTransform::Ensure(gameObject()).parts().canvasGroup = this;
}

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        const CanvasGroup* g = GroupOn(*t);
        if (!g) continue;
        // Tested before the stop below, so a group that is not interactable refuses even when it
        // ignores its parents.
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) return true;
    }
    return true;
}

float CanvasGroup::EffectiveAlpha(const GameObject& go) {
    float a = 1;
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        const CanvasGroup* g = GroupOn(*t);
        if (!g) continue;
        // The group's own alpha counts before the walk stops.
        a *= g->alpha;
        if (g->ignoreParentGroups) return a;
    }
    return a;
}

}  // namespace eng
