#pragma once
// Plays a parsed script into a run: each action fires on the first frame at or after its
// time, as platform input or clock changes.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Script.h"
#include "engine/core/Math.h"

namespace app {

class ScriptRunner {
  public:
    struct Hooks {
        // Screen point (canvas space) of an object path, cell:N or trash; nullopt if absent.
        std::function<std::optional<eng::Vec2>(const std::string&)> locate;
        // A window pixel of a tap (origin top left, as screenshots and the report's
        // pointerTargets count) as a screen point; unset leaves it as it is.
        std::function<eng::Vec2(eng::Vec2)> fromWindow;
        std::function<void(eng::Vec2)> pointerDown, pointerUp, pointerMove;
        std::function<void()> back, pause, resume, quit;
        std::function<void(const std::string&)> key;
        std::function<void(double)> advanceClock;
        std::function<void(const std::string&)> screenshot;
    };

    ScriptRunner(std::vector<ScriptAction> actions, Hooks hooks)
        : m_actions(std::move(actions)), m_hooks(std::move(hooks)) {}

    // Called once per frame before the engine runs it, with the game time so far.
    void Step(double simSeconds);
    bool finished() const { return m_next >= m_actions.size() && m_pending.empty(); }
    // An action decided during the run (a simulated player's), fired at the next Step.
    void Push(ScriptAction action) { m_pushed.push_back(std::move(action)); }
    // No pushed action waiting and no gesture in progress.
    bool idle() const { return m_pushed.empty() && m_pending.empty(); }
    // True when a screenshot action fires during this frame (so the frame is drawn).
    bool WantsCaptureAt(double simSeconds, double dt) const;
    int missingObjects() const { return m_missing; }

  private:
    void Fire(const ScriptAction& a);
    void FinishGesture();
    std::vector<ScriptAction> m_actions;
    Hooks m_hooks;
    size_t m_next = 0;
    std::deque<ScriptAction> m_pushed;
    // Multi-frame gestures (a drag goes down, moves over a few frames, then up).
    std::deque<std::function<void()>> m_pending;
    int m_missing = 0;
};

}  // namespace app
