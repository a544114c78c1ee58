/*
 * Records pointer presses and releases, and clears each frame's edges and text while position and
 * held state carry over.
 */
#include "engine/core/Input.h"

namespace eng {

void Input::BeginFrame() {
    m_down = m_up = false;
    m_back = m_enter = false;
    m_scroll = 0;
    m_backspaces = 0;
    m_text.clear();
}

void Input::PointerDown(Vec2 p) {
    m_pos = p;
    m_down = true;
    m_held = true;
}

void Input::PointerUp(Vec2 p) {
    m_pos = p;
    m_up = true;
    m_held = false;
}

}  // namespace eng
