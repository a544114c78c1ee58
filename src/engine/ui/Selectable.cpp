/*
 * Turns pointer events into pressed and hovered flags, and those flags plus usability into one
 * tint. The flags change only in OnPointer and OnDisable. LateUpdate tints again because the
 * public fields can change without any call here.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace eng {

void Selectable::Start() {
    if (targetGraphic.IsNull()) targetGraphic = gameObject().GetComponent<Graphic>();
    ApplyTint();
}

void Selectable::OnDisable() {
    // Clears both flags so that a press or hover from before the disable does not show after
    // re-enabling.
    m_pressed = m_hovered = false;
    if (Graphic* g = targetGraphic.Get()) g->SetTint(Color::White());
}

void Selectable::LateUpdate(float) {
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    // The first match wins: with interactable turned off mid-press, m_pressed stays true but
    // disabledColor shows.
    g->SetTint(!IsInteractable() ? disabledColor
               : m_pressed       ? pressedColor
               : m_hovered       ? highlightedColor
                                 : normalColor);
}

bool Selectable::HandlesPointer(PointerEvent kind) const {
    return kind == PointerEvent::Down || kind == PointerEvent::Up || kind == PointerEvent::Enter ||
           kind == PointerEvent::Exit;
}

void Selectable::OnPointer(PointerEvent kind, PointerEventData&) {
    // A press counts only if usable at that moment; hover is recorded regardless.
    if (kind == PointerEvent::Down)
        m_pressed = IsInteractable();
    else if (kind == PointerEvent::Up)
        m_pressed = false;
    else if (kind == PointerEvent::Enter)
        m_hovered = true;
    else if (kind == PointerEvent::Exit)
        m_hovered = false;
    ApplyTint();
}

}  // namespace eng
