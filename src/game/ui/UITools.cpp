/*
 * Lays an object's rectangle out immediately, if it has one.
 */
#include "game/ui/UITools.h"

#include "engine/ui/RectTransform.h"

void UITools::ResetAndUpdateAnchors(eng::GameObject* obj) {
    if (!obj) return;
    if (auto* rt = obj->GetComponent<eng::RectTransform>()) rt->ForceUpdate();
}
