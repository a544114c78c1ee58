#pragma once
// A queue of input events put in by a program instead of a person: scripted runs, tests and
// screenshots. Both platforms apply it at their next PollEvents, after the device's own
// events, so a script drives a real window exactly as it drives a headless run. A press and
// a release never land in the same frame, so a click reads as down on one frame and up on
// the next, as a real pointer would; a pause and a resume take a frame each, in order.
#include <deque>
#include <string>

#include "engine/core/Math.h"

namespace eng {

class Input;
struct AppEvents;

struct InjectedEvent {
    enum class Kind {
        PointerMove,
        PointerDown,
        PointerUp,
        Back,
        Pause,
        Resume,
        Quit,
        Text,
        Backspace,
        Enter,
        Scroll,
        Key
    };
    Kind kind = Kind::PointerMove;
    Vec2 pos;          // pointer events: canvas pixels, origin bottom-left, y up
    std::string text;  // Text; the key's name for Key
    float amount = 0;  // Scroll
};

class InjectedInput {
  public:
    void Inject(InjectedEvent e) { m_queue.push_back(std::move(e)); }
    void PointerMove(Vec2 p) { Inject({InjectedEvent::Kind::PointerMove, p, {}, 0}); }
    void PointerDown(Vec2 p) { Inject({InjectedEvent::Kind::PointerDown, p, {}, 0}); }
    void PointerUp(Vec2 p) { Inject({InjectedEvent::Kind::PointerUp, p, {}, 0}); }
    // Press and release at `p`: down on the next frame, up on the one after.
    void Click(Vec2 p) {
        PointerDown(p);
        PointerUp(p);
    }
    void BackKey() { Inject({InjectedEvent::Kind::Back, {}, {}, 0}); }
    void Pause() { Inject({InjectedEvent::Kind::Pause, {}, {}, 0}); }
    void Resume() { Inject({InjectedEvent::Kind::Resume, {}, {}, 0}); }
    void Quit() { Inject({InjectedEvent::Kind::Quit, {}, {}, 0}); }
    void TypeText(std::string utf8) { Inject({InjectedEvent::Kind::Text, {}, std::move(utf8), 0}); }
    void Backspace() { Inject({InjectedEvent::Kind::Backspace, {}, {}, 0}); }
    void Enter() { Inject({InjectedEvent::Kind::Enter, {}, {}, 0}); }
    void Scroll(float dy) { Inject({InjectedEvent::Kind::Scroll, {}, {}, dy}); }
    // A key going down, by its SDL name ("b", "Space", "Escape", "F11").
    void Key(std::string name) { Inject({InjectedEvent::Kind::Key, {}, std::move(name), 0}); }
    size_t pendingEvents() const { return m_queue.size(); }

  protected:
    // Applies what this frame may take of the queue.
    void ApplyInjected(Input& input, AppEvents& events);

  private:
    std::deque<InjectedEvent> m_queue;
};

}  // namespace eng
