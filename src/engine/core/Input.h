#pragma once
// The pointer, keys and text typed this frame. Positions are in window pixels with the
// origin at the bottom-left and y up, the same space as the interface canvas.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Input {
  public:
    // --- read by the game ---
    bool GetMouseButton(int b) const { return b == 0 && m_held; }
    bool GetMouseButtonDown(int b) const { return b == 0 && m_down; }
    bool GetMouseButtonUp(int b) const { return b == 0 && m_up; }
    Vec2 mousePosition() const { return m_pos; }
    // Whether a pointer is over the window at all: false until it first moves in, and after
    // it leaves (then nothing is hovered).
    bool pointerPresent() const { return m_present; }
    int touchCount() const { return m_touchActive ? 1 : 0; }
    Vec2 touchPosition() const { return m_pos; }
    bool backKeyDown() const { return m_back; }
    float scrollDelta() const { return m_scroll; }
    const std::string& textTyped() const { return m_text; }
    int backspaces() const { return m_backspaces; }
    bool enterPressed() const { return m_enter; }
    // Keys that went down this frame, by their SDL names ("B", "Space", "F11", "?"); the
    // comparison ignores case. Escape is also the back key.
    const std::vector<std::string>& keysDown() const { return m_keys; }
    bool GetKeyDown(std::string_view name) const;
    static bool SameKey(std::string_view a, std::string_view b);

    // --- written by the platform backend, between frames ---
    void BeginFrame();  // clears the per-frame edges
    void PointerMove(Vec2 p) {
        m_pos = p;
        m_present = true;
    }
    void PointerLeave() { m_present = false; }
    void PointerDown(Vec2 p);
    void PointerUp(Vec2 p);
    void TouchActive(bool active) { m_touchActive = active; }
    void BackKey() { m_back = true; }
    void Scroll(float dy) { m_scroll += dy; }
    void TextInput(const std::string& utf8) { m_text += utf8; }
    void Backspace() { m_backspaces++; }
    void Enter() { m_enter = true; }
    void KeyDown(std::string name);

  private:
    Vec2 m_pos;
    bool m_held = false, m_down = false, m_up = false;
    bool m_touchActive = false;
    bool m_present = false;
    bool m_back = false, m_enter = false;
    float m_scroll = 0;
    int m_backspaces = 0;
    std::string m_text;
    std::vector<std::string> m_keys;
};

}  // namespace eng
