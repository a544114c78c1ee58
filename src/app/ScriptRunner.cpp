#include "app/ScriptRunner.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace app {

bool ScriptRunner::WantsCaptureAt(double simSeconds, double dt) const {
    for (size_t i = m_next; i < m_actions.size(); ++i) {
        const auto& a = m_actions[i];
        if (a.at > simSeconds + dt) break;
        if (a.verb == ScriptAction::Verb::Screenshot) return true;
    }
    return false;
}

namespace {
bool IsGesture(const ScriptAction& a) {
    using V = ScriptAction::Verb;
    return a.verb == V::Click || a.verb == V::Tap || a.verb == V::Drag;
}
}  // namespace

void ScriptRunner::Step(double simSeconds) {
    // Every action due runs now, whatever gesture is in progress: a drag over several frames
    // must not push back the quit or the clock jump written after it.
    bool started = false;
    while (!m_pushed.empty()) {
        const ScriptAction a = std::move(m_pushed.front());
        m_pushed.pop_front();
        if (IsGesture(a)) {
            FinishGesture();
            started = true;
        }
        Fire(a);
    }
    while (m_next < m_actions.size() && m_actions[m_next].at <= simSeconds + 1e-9) {
        const ScriptAction& a = m_actions[m_next++];
        if (IsGesture(a)) {
            // One pointer: the gesture in progress ends here (its remaining moves and its
            // release), and the platform gives each edge a frame of its own.
            FinishGesture();
            started = true;
        }
        Fire(a);
    }
    // One step of a gesture in progress per frame, so the game sees down, moves and up in
    // separate frames as a finger would give them.
    if (!started && !m_pending.empty()) {
        auto step = std::move(m_pending.front());
        m_pending.pop_front();
        step();
    }
}

void ScriptRunner::FinishGesture() {
    while (!m_pending.empty()) {
        auto step = std::move(m_pending.front());
        m_pending.pop_front();
        step();
    }
}

void ScriptRunner::Fire(const ScriptAction& a) {
    using V = ScriptAction::Verb;
    auto locate = [&](const std::string& path) -> std::optional<eng::Vec2> {
        auto p = m_hooks.locate ? m_hooks.locate(path) : std::nullopt;
        if (!p) {
            m_missing++;
            eng::EngineLog::Warning("script line " + std::to_string(a.line) + ": no object '" +
                                    path + "' to act on");
        }
        return p;
    };
    switch (a.verb) {
        case V::Click: {
            auto p = locate(a.a);
            if (!p) return;
            m_hooks.pointerDown(*p);
            m_pending.push_back([this, p] { m_hooks.pointerUp(*p); });
            return;
        }
        case V::Tap: {
            const eng::Vec2 pixel{float(a.x), float(a.y)};
            const eng::Vec2 p = m_hooks.fromWindow ? m_hooks.fromWindow(pixel) : pixel;
            m_hooks.pointerDown(p);
            m_pending.push_back([this, p] { m_hooks.pointerUp(p); });
            return;
        }
        case V::Drag: {
            auto from = locate(a.a);
            auto to = locate(a.b);
            if (!from || !to) return;
            m_hooks.pointerDown(*from);
            const int steps = std::max(1, a.moves);
            for (int i = 1; i <= steps; ++i) {
                eng::Vec2 p = *from + (*to - *from) * (float(i) / float(steps));
                m_pending.push_back([this, p] { m_hooks.pointerMove(p); });
            }
            eng::Vec2 end = *to;
            m_pending.push_back([this, end] { m_hooks.pointerUp(end); });
            return;
        }
        case V::Key:
            if (m_hooks.key) m_hooks.key(a.a);
            return;
        case V::Back:
            m_hooks.back();
            return;
        case V::Pause:
            m_hooks.pause();
            return;
        case V::Resume:
            m_hooks.resume();
            return;
        case V::AdvanceClock:
            m_hooks.advanceClock(a.seconds);
            return;
        case V::Screenshot:
            m_hooks.screenshot(a.a);
            return;
        case V::Quit:
            m_hooks.quit();
            return;
    }
}

}  // namespace app
