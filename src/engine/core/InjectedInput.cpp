#include "engine/core/InjectedInput.h"

#include "engine/core/Input.h"
#include "engine/core/Platform.h"

namespace eng {

void InjectedInput::ApplyInjected(Input& input, AppEvents& events) {
    using K = InjectedEvent::Kind;
    bool pressed = false, released = false;
    while (!m_queue.empty()) {
        const InjectedEvent& e = m_queue.front();
        // A second pointer edge waits for the next frame, so each edge is seen on its own.
        const bool edge = e.kind == K::PointerDown || e.kind == K::PointerUp;
        if (edge && (pressed || released)) break;
        switch (e.kind) {
            case K::PointerMove:
                input.PointerMove(e.pos);
                break;
            case K::PointerDown:
                input.PointerDown(e.pos);
                pressed = true;
                break;
            case K::PointerUp:
                input.PointerUp(e.pos);
                released = true;
                break;
            case K::Back:
                input.BackKey();
                break;
            case K::Pause:
                events.pause = true;
                break;
            case K::Resume:
                events.resume = true;
                break;
            case K::Quit:
                events.quit = true;
                break;
            case K::Text:
                input.TextInput(e.text);
                break;
            case K::Backspace:
                input.Backspace();
                break;
            case K::Enter:
                input.Enter();
                break;
            case K::Scroll:
                input.Scroll(e.amount);
                break;
            case K::Key:
                input.KeyDown(e.text);
                break;
        }
        const bool appState = e.kind == K::Pause || e.kind == K::Resume;
        const bool key = e.kind == K::Key;
        m_queue.pop_front();
        // The engine applies a pause before a resume: one of them per frame keeps their order.
        if (appState && !m_queue.empty() &&
            (m_queue.front().kind == K::Pause || m_queue.front().kind == K::Resume))
            break;
        // One key a frame, as fingers press them.
        if (key && !m_queue.empty() && m_queue.front().kind == K::Key) break;
    }
}

}  // namespace eng
