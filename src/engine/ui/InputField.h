#pragma once
// A single text the player types: focused by a click, it takes the text typed each frame (control
// characters dropped, at most characterLimit characters), backspace removes the last character and
// enter ends the edit, as does pressing anywhere else. The text is shown as typed in its text
// component, never interpreted; the placeholder shows while it is empty.
#include <string>
#include <string_view>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Text;

class InputField : public Selectable {
  public:
    const char* TypeName() const override { return "InputField"; }
    void Update(float dt) override;
    void LateUpdate(float dt) override;
    void OnDisable() override;

    Handle<Text> textComponent;
    Handle<Graphic> placeholder;
    int characterLimit = 0;  // characters as they show (Graphemes); 0 = no limit

    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return m_text; }
    void SetText(std::string_view t);
    void SetTextWithoutNotify(std::string_view t);

    bool isFocused() const { return m_focused; }
    void ActivateInputField();
    void DeactivateInputField();

    // `typed` without control characters and invalid bytes.
    static std::string Sanitize(std::string_view typed);

    bool HandlesPointer(PointerEvent kind) const override;
    void OnPointer(PointerEvent kind, PointerEventData& data) override;

  private:
    // Appends what fits under the limit; true when anything changed.
    bool Append(std::string_view clean);
    void Refresh();

    std::string m_text;
    bool m_focused = false;
    float m_blink = 0;
};

}  // namespace eng
