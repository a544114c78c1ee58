#include "engine/scene/Component.h"

#include <typeinfo>
#include <vector>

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
    static auto* types = new std::vector<const std::type_info*>{nullptr};
    const std::type_info& mine = typeid(*this);
    uint32_t tag = 0;
    for (uint32_t i = 1; i < types->size() && !tag; ++i)
        if (*(*types)[i] == mine) tag = i;
    if (!tag) {
        tag = uint32_t(types->size());
        types->push_back(&mine);
    }
    m_typeTag = tag;
    return tag;
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && !m_destroyed && m_owner->activeInHierarchy();
}

void Component::SetEnabled(bool e) {
    if (m_enabled == e) return;
    m_enabled = e;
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
