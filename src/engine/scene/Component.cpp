/*
 * Hands a component's timers and routines to the scene, keyed by the component itself, so those
 * calls need an owner that is already set. SetEnabled also works before attachment.
 */
#include "engine/scene/Component.h"

#include <typeindex>
#include <unordered_map>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace eng {

Transform& Component::transform() const {
    return m_owner->transform();
}
Scene& Component::scene() const {
    return m_owner->scene();
}

uint32_t Component::AssignTypeTag() const {
    // Never freed, like the cast tables it indexes. Tag 0 means "not yet given".
    static auto* tags = new std::unordered_map<std::type_index, uint32_t>;
    // The size is read before the insertion, so the first type gets 1 and the second 2; a known
    // type keeps its number.
    auto [it, added] = tags->try_emplace(typeid(*this), uint32_t(tags->size() + 1));
    m_typeTag = it->second;
    return m_typeTag;
}

void Component::SetEnabled(bool e) {
    if (m_enabled == e) return;
    m_enabled = e;
    if (!m_owner) return;  // not attached yet: attaching notes the state
    // The flag changes before delivery, so isActiveAndEnabled() is already current for handlers.
    NoteActive(m_owner->activeInHierarchy());
    if (m_awoken) scene().DeliverEnable(this);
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
