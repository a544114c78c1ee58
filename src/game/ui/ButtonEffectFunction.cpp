/*
 * Records the object's scale at creation, then starts a short scale tween on each press and
 * release.
 */
#include "game/ui/ButtonEffectFunction.h"

#include "engine/anim/TransformTweens.h"
#include "engine/scene/GameObject.h"
#include "game/ui/UITools.h"

void ButtonEffectFunction::Awake() {
    rawRatio = transform().localScale();
    // The press callback holds a handle, so it does nothing once this component is gone.
    eng::Handle<ButtonEffectFunction> self(this);
    UITools::setOnPress(&gameObject(), [self](bool press) {
        if (ButtonEffectFunction* b = self.Get()) b->OnPress(press);
    });
}

void ButtonEffectFunction::OnPress(bool press) {
    eng::TransformTweens::Scale(transform(), press ? eng::Vec3{ratio, ratio, ratio} : rawRatio,
                                time);
}
