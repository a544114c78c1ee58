/*
 * Turns press and hover callbacks, hooked up in Awake, into short scale tweens. Two flags hold the
 * current state, and a press outranks hovering: hover changes during it are only recorded, and the
 * release picks the size from them.
 */
#include "game/ui/ButtonEffectFunction.h"

#include "engine/anim/TransformTweens.h"
#include "engine/scene/GameObject.h"
#include "game/ui/UITools.h"

void ButtonEffectFunction::Awake() {
    rawRatio = transform().localScale();
    eng::Handle<ButtonEffectFunction> self(this);
    UITools::setOnPress(&gameObject(), [self](bool press) {
        if (ButtonEffectFunction* b = self.Get()) b->OnPress(press);
    });
    UITools::setOnHover(&gameObject(), [self](bool over) {
        if (ButtonEffectFunction* b = self.Get()) b->OnHover(over);
    });
}

void ButtonEffectFunction::OnDisable() {
    // A button hidden under the mouse comes back at its own size.
    if (m_hovered && !m_pressed) transform().SetLocalScale(rawRatio);
    m_pressed = m_hovered = false;
}

void ButtonEffectFunction::OnPress(bool press) {
    m_pressed = press;
    // With ratio 1.1: pressed 1.1, released under the mouse 1.05, released elsewhere 1.
    ScaleTo(press ? ratio : m_hovered ? 1 + (ratio - 1) / 2 : 1);
}

void ButtonEffectFunction::OnHover(bool over) {
    if (m_hovered == over) return;
    m_hovered = over;
    if (!m_pressed) ScaleTo(over ? 1 + (ratio - 1) / 2 : 1);
}

void ButtonEffectFunction::ScaleTo(float r) {
    eng::TransformTweens::Scale(transform(), r == 1 ? rawRatio : eng::Vec3{r, r, r}, time);
}
