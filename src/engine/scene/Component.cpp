#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace eng {

Transform& Component::transform() const {
    return m_owner->transform();
}
Scene& Component::scene() const {
    return m_owner->scene();
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && !m_destroyed && m_owner->activeInHierarchy();
}

void Component::SetEnabled(bool e) {
    if (m_enabled == e) return;
    m_enabled = e;
    if (!m_awoken) return;
    bool shouldBeOn = isActiveAndEnabled();
    if (shouldBeOn && !m_enabledCalled) {
        m_enabledCalled = true;
        OnEnable();
    } else if (!shouldBeOn && m_enabledCalled) {
        m_enabledCalled = false;
        OnDisable();
    }
}

int Component::Invoke(std::function<void()> fn, float delay) {
    return scene().AddInvoke(this, std::move(fn), delay);
}
void Component::CancelInvoke(int id) {
    scene().CancelInvoke(this, id);
}
void Component::CancelAllInvokes() {
    scene().CancelInvoke(this, 0);
}
int Component::StartRoutine(std::function<bool(float)> step, RoutinePhase phase) {
    return scene().AddRoutine(this, std::move(step), phase);
}
void Component::StopRoutine(int id) {
    scene().StopRoutine(this, id);
}

}  // namespace eng
