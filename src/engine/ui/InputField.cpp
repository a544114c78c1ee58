/*
 * Holds the text being edited and mirrors it into a text component and a placeholder. Typed and
 * assigned text both pass through Sanitize and Append, which keep out control characters and
 * enforce the limit. Focus normally arrives as a Select event and leaves as a Deselect, so a click
 * or Enter changes the event system's selection and touches focus directly only when that is not
 * possible.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphemes.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace eng {
namespace {
// Covers line breaks and tabs as well as the Unicode line and paragraph separators, so the text
// stays on one line.
bool IsControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 || cp == 0xFFFD;
}
}  // namespace

std::string InputField::Sanitize(std::string_view typed) {
    std::string out;
    size_t pos = 0;
    char32_t cp;
    while (Utf8::Next(typed, pos, cp))
        if (!IsControl(cp)) Utf8::Append(out, cp);
    return out;
}

// Reports whether the stored text changed. With a limit of 3, adding "d" to "abc" is cut back to
// "abc" and returns false, so no change is announced.
bool InputField::Append(std::string_view clean) {
    if (clean.empty()) return false;
    std::string text = m_text;
    text.append(clean);
    // The limit counts characters as they show: an accent typed onto the last one still fits.
    if (characterLimit > 0) text = std::string(Graphemes::Prefix(text, size_t(characterLimit)));
    if (text == m_text) return false;
    m_text = std::move(text);
    return true;
}

void InputField::SetTextWithoutNotify(std::string_view t) {
    m_text.clear();
    Append(Sanitize(t));
    Refresh();
}

// Compares what was stored, not what was passed in: text that cleans or cuts down to the current
// value stays silent.
void InputField::SetText(std::string_view t) {
    const std::string before = m_text;
    SetTextWithoutNotify(t);
    if (m_text != before) onValueChanged.Invoke(m_text);
}

void InputField::ActivateInputField() {
    if (m_focused || !IsInteractable()) return;
    m_focused = true;
    m_blink = 0;
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!m_focused) return;
    // Cleared before the listeners run, so a listener that deactivates the field again returns at
    // once and the end is not announced twice.
    m_focused = false;
    Refresh();
    onEndEdit.Invoke(m_text);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Focus goes quietly: the window around it may be closing.
    m_focused = false;
    Refresh();
}

void InputField::Update(float) {
    if (!m_focused) return;
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    const Input& in = engine->input();
    m_blink += engine->frameClock().unscaledDeltaTime();
    // Typed text goes in before the frame's backspaces, so those can erase characters that arrived
    // with them.
    bool changed = Append(Sanitize(in.textTyped()));
    for (int i = 0; i < in.backspaces() && !m_text.empty(); ++i) {
        Utf8::PopBack(m_text);
        changed = true;
    }
    if (changed) {
        m_blink = 0;
        Refresh();
        onValueChanged.Invoke(m_text);
    }
    // Comes after the change is announced, so listeners hear the final text before the edit ends.
    if (in.enterPressed()) {
        EventSystem* es = EventSystem::current();
        if (es && es->selectedGameObject() == &gameObject())
            es->SetSelectedGameObject(nullptr);  // deselecting ends the edit
        else
            DeactivateInputField();
    }
}

// Update advances the blink without refreshing unless the text changed; this call is what makes an
// idle caret blink.
void InputField::LateUpdate(float dt) {
    Selectable::LateUpdate(dt);
    Refresh();
}

void InputField::Refresh() {
    if (Text* t = textComponent.Get()) {
        t->text = m_text;
        // The caret blinks once a second and shows right after typing.
        t->caretVisible = m_focused && std::fmod(m_blink, 1.f) < 0.5f;
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(m_text.empty());
}

// Has to accept the three kinds OnPointer treats itself, whatever the base class answers.
bool InputField::HandlesPointer(PointerEvent kind) const {
    return kind == PointerEvent::Click || kind == PointerEvent::Select ||
           kind == PointerEvent::Deselect || Selectable::HandlesPointer(kind);
}

void InputField::OnPointer(PointerEvent kind, PointerEventData& data) {
    switch (kind) {
        case PointerEvent::Click:
            if (!IsInteractable()) break;
            if (EventSystem* es = EventSystem::current())
                es->SetSelectedGameObject(&gameObject());
            else
                ActivateInputField();
            break;
        case PointerEvent::Select:
            ActivateInputField();
            break;
        case PointerEvent::Deselect:
            DeactivateInputField();
            break;
        default:
            Selectable::OnPointer(kind, data);
            break;
    }
}

}  // namespace eng
