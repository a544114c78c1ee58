#pragma once
// A pressable widget: its click listeners run when the player presses and releases on it while it
// is interactable (a press that turns into a drag is no click).
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Button : public Selectable {
  public:
    const char* TypeName() const override { return "Button"; }

    UiEvent<> onClick;

    bool HandlesPointer(PointerEvent kind) const override;
    void OnPointer(PointerEvent kind, PointerEventData& data) override;
};

}  // namespace eng
