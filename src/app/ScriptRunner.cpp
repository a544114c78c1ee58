#include "app/ScriptRunner.h"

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

void ScriptRunner::Step(double simSeconds) {
    // One step of a gesture in progress per frame, so the game sees down, moves and up in
    // separate frames as a finger would give them.
    if (!m_pending.empty()) {
        auto step = std::move(m_pending.front());
        m_pending.erase(m_pending.begin());
        step();
        return;
    }
    while (m_next < m_actions.size() && m_actions[m_next].at <= simSeconds + 1e-9) {
        Fire(m_actions[m_next++]);
        if (!m_pending.empty()) return;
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
            eng::Vec2 p{float(a.x), float(a.y)};
            m_hooks.pointerDown(p);
            m_pending.push_back([this, p] { m_hooks.pointerUp(p); });
            return;
        }
        case V::Drag: {
            auto from = locate(a.a);
            auto to = locate(a.b);
            if (!from || !to) return;
            m_hooks.pointerDown(*from);
            constexpr int kSteps = 8;
            for (int i = 1; i <= kSteps; ++i) {
                eng::Vec2 p = *from + (*to - *from) * (float(i) / kSteps);
                m_pending.push_back([this, p] { m_hooks.pointerMove(p); });
            }
            eng::Vec2 end = *to;
            m_pending.push_back([this, end] { m_hooks.pointerUp(end); });
            return;
        }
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
