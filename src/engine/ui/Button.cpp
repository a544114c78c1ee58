/*
 * Runs the click listeners when the button is interactable and passes every other pointer event on
 * to Selectable, press and release included.
 */
#include "engine/ui/Button.h"

namespace eng {

bool Button::HandlesPointer(PointerEvent kind) const {
    return kind == PointerEvent::Click || Selectable::HandlesPointer(kind);
}

void Button::OnPointer(PointerEvent kind, PointerEventData& data) {
    if (kind != PointerEvent::Click) {
        Selectable::OnPointer(kind, data);
        return;
    }
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace eng
