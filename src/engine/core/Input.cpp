/*
 * Turns the backend's calls into one-frame edges and lasting state: BeginFrame wipes the edges,
 * scroll, text and keys, while position, presence and the held button carry over into the next
 * frame.
 */
#include "engine/core/Input.h"

namespace eng {

void Input::BeginFrame() {
    m_down = m_up = false;
    m_back = m_enter = false;
    m_scroll = 0;
    m_backspaces = 0;
    m_text.clear();
    m_keys.clear();
}

void Input::PointerDown(Vec2 p) {
    m_pos = p;
    m_present = true;
    m_down = true;
    m_held = true;
}

void Input::PointerUp(Vec2 p) {
    m_pos = p;
    m_present = true;
    m_up = true;
    m_held = false;
}

bool Input::SameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Only ASCII letters fold, so the bytes of a multi-byte UTF-8 name must match exactly.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool Input::GetKeyDown(std::string_view name) const {
    for (const std::string& k : m_keys)
        if (SameKey(k, name)) return true;
    return false;
}

void Input::KeyDown(std::string name) {
    // Escape raises the back flag and is still listed as an ordinary key.
    if (SameKey(name, "Escape") || SameKey(name, "AC Back")) m_back = true;
    m_keys.push_back(std::move(name));
}

}  // namespace eng
