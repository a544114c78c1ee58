#pragma once
// Base of the widgets the player presses (buttons, sliders, input fields): whether it can be used
// (its own flag and the canvas groups above), and a colour tint on its target graphic for the
// normal, hovered, pressed and disabled states.
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/IPointerHandler.h"

namespace eng {

class Graphic;

class Selectable : public Component, public IPointerHandler {
  public:
    const char* TypeName() const override { return "Selectable"; }
    void Start() override;
    void OnDisable() override;
    void LateUpdate(float dt) override;

    bool interactable = true;
    // The graphic tinted by the state; the graphic on the same object when not set.
    Handle<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color highlightedColor{0.9f, 0.9f, 0.9f, 1};  // the mouse is over it
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Usable now: enabled and active, interactable, and allowed by the canvas groups above.
    bool IsInteractable() const;
    bool isPressed() const { return m_pressed; }
    bool isHovered() const { return m_hovered; }

    bool HandlesPointer(PointerEvent kind) const override;
    void OnPointer(PointerEvent kind, PointerEventData& data) override;

  protected:
    void ApplyTint();

  private:
    bool m_pressed = false;
    bool m_hovered = false;
};

}  // namespace eng
